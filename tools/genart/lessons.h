#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QImage>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Colours of the lesson lines: earlier steps' lines, and the lines that are new in a step.
inline constexpr QRgb kLineColour = 0xff2d2d2d;    // RGB 45, 45, 45
inline constexpr QRgb kNewLineColour = 0xffe41a1c; // RGB 228, 26, 28
// Every line of the line groups is drawn at least this wide, so that it stays a clear line when
// the lesson window shows the step at half size.
inline constexpr double kMinLineWidth = 5.5;
inline constexpr int kStepCount = 6;
inline constexpr int kStepWidth = 400;
inline constexpr int kStepHeight = 300;

// A lesson source that cannot be rendered; the message names the file and the fault.
class LessonError : public std::runtime_error
{
public:
    explicit LessonError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One lesson's SVG source, checked on loading, from which each step's picture is derived.
class LessonSource
{
public:
    static LessonSource fromFile(const QString &path);
    static LessonSource fromData(const QByteArray &data, const QString &name);

    QString name() const { return m_name; }
    QString title() const;
    // What the file holds that the renderer ignores or may draw wrongly, one sentence each.
    QStringList warnings() const { return m_warnings; }
    // The SVG document of one step (0 to 5), with the line colours set.
    QByteArray stepSvg(int step) const;

private:
    QDomDocument m_doc;
    QString m_name;
    QStringList m_warnings;
};

QImage renderLessonStep(const LessonSource &lesson, int step); // 400 × 300, opaque
QImage renderLessonStrip(const LessonSource &lesson);          // 400 × 1800, steps top to bottom
// The six steps of a strip side by side in two rows of three, each with its number.
QImage lessonPreviewSheet(const QImage &strip, const QString &caption);
