/*
 * Runs the steps of printing one page by passing each on to the PageJob that takeDefaultPrinter
 * obtains, and turns a null or false answer into a thrown printer error.
 */
#include "print/printpage.h"

#include "base/failure.h"
#include "base/maker.h"

namespace Drucker {

namespace {
const QLatin1String kSeparator("  |  ");
const QLatin1String kAppTitle(Maker::kProgramTitle);
} // namespace

PrintPage::PrintPage(QString footerFamily) : m_family(std::move(footerFamily)) {}

void PrintPage::takeDefaultPrinter()
{
    PrintSupport *support = printSupport();
    if (!support)
        throw Failure::printerError();
    // An earlier job is replaced here. A null answer also clears m_job, so ready() turns false
    // before the throw.
    m_job = support->startPage(kAppTitle, m_family);
    if (!m_job)
        throw Failure::printerError();
}

void PrintPage::adjustSettings()
{
    if (ready())
        m_job->adjustSettings();
}

void PrintPage::drawPicture(const QImage &picture, const Margins &margins)
{
    // Without a job the step is skipped silently; the error is for a job that fails.
    if (ready() && !m_job->drawPicture(picture, margins))
        throw Failure::printerError();
}

void PrintPage::setFooterPosition(const Margins &margins)
{
    if (ready())
        m_job->setFooterPosition(margins);
}

void PrintPage::setFooterFont()
{
    if (ready())
        m_job->setFooterFont();
}

void PrintPage::printFooter(const QString &notice)
{
    if (ready())
        m_job->printFooter(kAppTitle + kSeparator + notice);
}

void PrintPage::endDocument()
{
    // The job is kept after sending, so ready() stays true.
    if (ready() && !m_job->endDocument())
        throw Failure::printerError();
}

} // namespace Drucker
