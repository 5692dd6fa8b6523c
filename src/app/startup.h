#pragma once

class QApplication;

// Names the application, loads the compiled resources and installs the central error handler.
void prepareApplication(QApplication &app);
