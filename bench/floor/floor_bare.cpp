// The floor of the benchmark: a bare Qt widget that only receives the mouse moves of a drag, with
// Qt's merging of mouse moves off as in the program. Everything the program spends per move
// beyond this is its own. Run: floor_bare (a window "Floor bare", 800 x 600).
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

class BareWidget final : public QWidget
{
public:
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        ++moves;
        event->accept();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    BareWidget widget;
    widget.setWindowTitle(QStringLiteral("Floor bare"));
    widget.resize(800, 600);
    widget.show();
    return app.exec();
}
