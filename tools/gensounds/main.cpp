#include "gensounds/sounds.h"

#include <QCoreApplication>
#include <cstdio>

// gensounds <outDir>: writes the sound effects and their resource list.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: gensounds <outDir>\n");
        return 2;
    }
    QString error;
    if (!gensounds::writeSounds(args.at(1), &error)) {
        std::fprintf(stderr, "gensounds: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
