#pragma once

#include <functional>

class QApplication;

// Called before the application object is made: without a display the program then says so in
// one line on stderr and ends with status 1.
void expectDisplay();

// Names the application, loads the compiled resources and installs the central error handler.
void prepareApplication(QApplication &app);

// Reads the machine's settings file and puts its classroom's rules in place that lie below the
// windows (no web, the pictures folder); the windows follow the rest as they are made.
void applySystemSettings();

// What the windows keep when the session ends from outside the program (a signal, the display
// lost), before the options are saved: the recovery copy of the drawing.
void setKeepAtOutsideEnd(std::function<void()> keep);
