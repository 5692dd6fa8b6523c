#include "platform/desktop.h"

#include <QDesktopServices>

namespace Desktop {

namespace {
std::function<void(const QUrl &)> &handler()
{
    static std::function<void(const QUrl &)> h;
    return h;
}
} // namespace

void openUrl(const QUrl &url)
{
    if (handler())
        handler()(url);
    else
        QDesktopServices::openUrl(url);
}

void setOpenUrlHandler(std::function<void(const QUrl &)> h)
{
    handler() = std::move(h);
}

} // namespace Desktop
