#pragma once

// The maker's addresses: the web page of the toolbar, the start window and the error protocol,
// and the support address of the help menu's e-mail. The build sets them from the CMake cache
// variables MALVORA_WEB_PAGE and MALVORA_SUPPORT_MAIL; the values here are placeholders under a
// reserved example domain.
#ifndef MALVORA_WEB_PAGE
#define MALVORA_WEB_PAGE "https://www.malvora.example/"
#endif
#ifndef MALVORA_SUPPORT_MAIL
#define MALVORA_SUPPORT_MAIL "support@malvora.example"
#endif

namespace Maker {
// The program's title: its windows' caption and the name of its settings store.
inline constexpr const char *kProgramTitle = "Malvora V";
inline constexpr const char *kWebPage = MALVORA_WEB_PAGE;
inline constexpr const char *kSupportMail = MALVORA_SUPPORT_MAIL;
} // namespace Maker
