#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

// No sound server reachable, so that there is no output device whatever this machine runs: a
// socket that does not exist and an empty runtime folder. Set before the application object
// starts anything; the folder lives as long as the object.
class NoSoundServer
{
public:
    NoSoundServer()
    {
        qputenv("PULSE_SERVER",
                "unix:" + QFile::encodeName(m_runtime.filePath(QStringLiteral("no-such-socket"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

private:
    QTemporaryDir m_runtime;
};

// Runs the Qt Test object `Test` in an application object `App` with no sound server reachable
// (on the offscreen platform unless another is given).
template <class App, class Test> int runWithoutSoundServer(int argc, char *argv[])
{
    const NoSoundServer noServer;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
