#pragma once

#include "base/procedure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Stands in for the central handler while it lives: records every reported failure (module,
// procedure, number, description, line), answers each as the test says, and counts the
// program's immediate ends instead of ending the test.
class ReportRecorder
{
public:
    struct Report
    {
        QString module;
        QString procedure;
        int number = 0;
        QString description;
        int line = 0;
    };

    explicit ReportRecorder(Answer answer = Answer::Cancel)
    {
        answerWith(answer);
        Procedure::setHandler([this](const QString &module, const QString &procedure) {
            m_reports.append({module, procedure, Err().number, Err().description, Err().line});
            if (m_beforeAnswer)
                m_beforeAnswer();
            return m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
        });
        Procedure::setEndHandler([this] { ++m_ends; });
    }
    ~ReportRecorder()
    {
        Procedure::setHandler(nullptr);
        Procedure::setEndHandler(nullptr);
    }
    ReportRecorder(const ReportRecorder &) = delete;
    ReportRecorder &operator=(const ReportRecorder &) = delete;

    // Each report takes the next answer; the last one answers every further report.
    void answerWith(Answer answer) { m_answers = {answer}; }
    void answerWith(QList<Answer> answers) { m_answers = std::move(answers); }
    // Runs at each report before the answer is given (to repair what failed, say).
    void beforeAnswer(std::function<void()> action) { m_beforeAnswer = std::move(action); }

    void clear()
    {
        m_reports.clear();
        m_ends = 0;
    }

    const QList<Report> &reports() const { return m_reports; }
    int ends() const { return m_ends; }
    // "procedure:line:number" of each report, in order.
    QStringList briefs() const
    {
        QStringList out;
        for (const Report &r : m_reports)
            out << QStringLiteral("%1:%2:%3").arg(r.procedure).arg(r.line).arg(r.number);
        return out;
    }

private:
    QList<Answer> m_answers;
    QList<Report> m_reports;
    std::function<void()> m_beforeAnswer;
    int m_ends = 0;
};
