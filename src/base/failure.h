#pragma once

#include <QString>

// A failure of a program statement, carrying the classic number and description that users of
// such programs know. Statements throw it; Procedure catches it and reports it.
struct Failure
{
    int number = 0;
    QString description;

    static Failure fromNumber(int number); // the standard description of a known number

    static Failure invalidCall() { return fromNumber(5); }
    static Failure overflow() { return fromNumber(6); }
    static Failure outOfMemory() { return fromNumber(7); }
    static Failure subscriptOutOfRange() { return fromNumber(9); }
    static Failure divisionByZero() { return fromNumber(11); }
    static Failure typeMismatch() { return fromNumber(13); }
    static Failure badFileName() { return fromNumber(52); }
    static Failure fileNotFound() { return fromNumber(53); }
    static Failure permissionDenied() { return fromNumber(70); }
    static Failure pathFileAccess() { return fromNumber(75); }
    static Failure pathNotFound() { return fromNumber(76); }
    static Failure resourceNotFound() { return fromNumber(326); }
    static Failure invalidPropertyValue() { return fromNumber(380); }
    static Failure invalidPicture() { return fromNumber(481); }
    static Failure printerError() { return fromNumber(482); }
};
