/*
 * Passes print calls to the print thread and gives the caller a fallback value when a call is
 * given up. BoundedSupport wraps the module, and each page it starts is wrapped in a
 * BoundedPageJob, whose methods go through perform and from there, like those of the support,
 * through answerOr. Since a given-up call may still be running, the work owns copies of its
 * arguments and shares ownership of its result and page.
 */
#include "print/boundedsupport.h"

#include "print/printthread.h"

namespace Drucker {

namespace {

// The result of `work` run on the print thread, or `fallback` when it was given up. A result
// that comes too late is dropped on the print thread with the call.
template <typename T, typename Work> T answerOr(T fallback, Work work)
{
    // Shared with the work, because a late call still writes its result after this function has
    // returned; a local variable would be gone by then.
    auto result = std::make_shared<T>();
    if (!PrintThread::instance().run([result, work] { *result = work(); }))
        return fallback;
    return std::move(*result);
}

class BoundedPageJob final : public PageJob
{
public:
    explicit BoundedPageJob(std::shared_ptr<PageJob> job) : m_job(std::move(job)) {}
    ~BoundedPageJob() override
    {
        // The page ends on the thread it was made on, also while that thread is still held.
        PrintThread::instance().post([job = std::move(m_job)] {});
    }
    BoundedPageJob(const BoundedPageJob &) = delete;
    BoundedPageJob &operator=(const BoundedPageJob &) = delete;

    void adjustSettings() override
    {
        perform([](PageJob &job) {
            job.adjustSettings();
            return true;
        });
    }
    bool drawPicture(const QImage &picture, const Margins &margins) override
    {
        // The picture and margins are captured by value, as the work may outlive the caller's
        // references.
        return perform(
            [picture, margins](PageJob &job) { return job.drawPicture(picture, margins); });
    }
    void setFooterPosition(const Margins &margins) override
    {
        perform([margins](PageJob &job) {
            job.setFooterPosition(margins);
            return true;
        });
    }
    void setFooterFont() override
    {
        perform([](PageJob &job) {
            job.setFooterFont();
            return true;
        });
    }
    void printFooter(const QString &line) override
    {
        perform([line](PageJob &job) {
            job.printFooter(line);
            return true;
        });
    }
    bool endDocument() override
    {
        return perform([](PageJob &job) { return job.endDocument(); });
    }

private:
    // The optional keeps two kinds of failure apart. A job that answers false gives an optional
    // holding false: the caller gets false, but the page stays usable. Only an empty optional,
    // from a call given up, sets m_lost, and from then on no call reaches the print thread.
    template <typename Work> bool perform(Work work)
    {
        if (m_lost)
            return false;
        const std::optional<bool> done = answerOr<std::optional<bool>>(
            std::nullopt, [job = m_job, work] { return std::optional<bool>(work(*job)); });
        m_lost = !done;
        return done.value_or(false);
    }

    std::shared_ptr<PageJob> m_job;
    bool m_lost = false;
};

class BoundedSupport final : public PrintSupport
{
public:
    void setModule(PrintSupport *module) { m_module = module; }

    std::optional<PrinterMetrics> measureDefaultPrinter() override
    {
        return answerOr<std::optional<PrinterMetrics>>(
            std::nullopt, [module = m_module] { return module->measureDefaultPrinter(); });
    }

    std::unique_ptr<PageJob> startPage(const QString &docName, const QString &footerFamily) override
    {
        // Made shared while still on the print thread, so a page that arrives too late is
        // destroyed there together with the unused result.
        std::shared_ptr<PageJob> job =
            answerOr<std::shared_ptr<PageJob>>(nullptr, [module = m_module, docName, footerFamily] {
                return std::shared_ptr<PageJob>(module->startPage(docName, footerFamily));
            });
        if (!job)
            return nullptr;
        return std::make_unique<BoundedPageJob>(std::move(job));
    }

    PrintOutcome printLines(const QStringList &lines, const QString &jobName) override
    {
        return answerOr(PrintOutcome::Failed, [module = m_module, lines, jobName] {
            return module->printLines(lines, jobName);
        });
    }

private:
    PrintSupport *m_module = nullptr;
};

} // namespace

PrintSupport *boundedSupport(PrintSupport *module)
{
    if (!module)
        return nullptr;
    // One wrapper serves the whole program. A later call with another module redirects it, while
    // work already handed over keeps the module pointer it captured. The module is not owned.
    static BoundedSupport bounded;
    bounded.setModule(module);
    return &bounded;
}

} // namespace Drucker
