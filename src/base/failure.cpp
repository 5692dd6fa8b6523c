/*
 * Builds a Failure from an error number and its fixed English text; the named makers in the struct
 * all pass through here, so each wording is kept in one place.
 */
#include "base/failure.h"

Failure Failure::fromNumber(int number)
{
    const char *text = "";
    switch (number) {
    case 5:
        text = "Invalid procedure call or argument";
        break;
    case 6:
        text = "Overflow";
        break;
    case 7:
        text = "Out of memory";
        break;
    case 9:
        text = "Subscript out of range";
        break;
    case 11:
        text = "Division by zero";
        break;
    case 13:
        text = "Type mismatch";
        break;
    case 52:
        text = "Bad file name or number";
        break;
    case 53:
        text = "File not found";
        break;
    case 61:
        text = "Disk full";
        break;
    case 70:
        text = "Permission denied";
        break;
    case 75:
        text = "Path/File access error";
        break;
    case 76:
        text = "Path not found";
        break;
    case 326:
        text = "Resource with identifier not found";
        break;
    case 380:
        text = "Invalid property value";
        break;
    case 481:
        text = "Invalid picture";
        break;
    case 482:
        text = "Printer error";
        break;
    // An unlisted number is accepted as well: fromNumber(1000) keeps 1000 as its number, and only
    // the description falls back to this general text.
    default:
        text = "Application-defined or object-defined error";
        break;
    }
    return Failure{number, QString::fromLatin1(text)};
}
