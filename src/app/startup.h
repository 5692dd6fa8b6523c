#pragma once

class QApplication;

// Called before the application object is made: without a display the program then says so in
// one line on stderr and ends with status 1.
void expectDisplay();

// Names the application, loads the compiled resources and installs the central error handler.
void prepareApplication(QApplication &app);
