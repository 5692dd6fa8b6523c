#pragma once

#include <functional>

class QUrl;

// Opens a document or address with the program the desktop has registered for it (the help
// page, a "mailto:" address, the maker's web page). The result is ignored: when nothing is
// registered, nothing visible happens.
namespace Desktop {

void openUrl(const QUrl &url);

// Whether addresses other than local files (web pages, "mailto:") may be opened; a classroom
// may forbid them, and openUrl then opens none, whoever asks.
void setWebAllowed(bool allowed);
bool webAllowed();

// Replaces what openUrl does (tests record the address); nullptr restores the desktop's handler.
void setOpenUrlHandler(std::function<void(const QUrl &)> handler);

} // namespace Desktop
