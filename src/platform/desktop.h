#pragma once

#include <QUrl>
#include <functional>

// Opens a document or address with the program the desktop has registered for it (a browser, the
// mail program). Its result is not examined: with nothing registered, nothing happens.
namespace Desktop {

void openUrl(const QUrl &url);

// Replaces how addresses are opened (tests record them); nullptr restores the desktop's own.
void setOpenUrlHandler(std::function<void(const QUrl &)> handler);

} // namespace Desktop
