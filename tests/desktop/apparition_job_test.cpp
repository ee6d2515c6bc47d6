// The apparition worked out off the window's thread: the latest request's
// result published, an older one's dropped, and a job destroyed mid-way safe.
#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>

#include <vector>

#include "apparition_job.h"
#include "qt_test_support.h"

namespace kestrane {
namespace {

Instant Date(int year) { return *InstantFromUtc({year, 2, 1, 0, 0, 0}); }

// Every computation started has ended, and what it posted has been delivered.
void Settle() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

TEST(ApparitionJob, PublishesOnlyTheLatestRequest) {
    TestApplication();
    ApparitionJob job;
    std::vector<int> oppositionYears;
    QObject::connect(&job, &ApparitionJob::computed, [&](const Result<Apparition>& apparition) {
        ASSERT_TRUE(apparition) << apparition.reason();
        oppositionYears.push_back(apparition->opposition.utc.year);
    });
    job.request(Date(2027), Settings{}, true);
    EXPECT_TRUE(job.busy());
    EXPECT_TRUE(oppositionYears.empty()) << "not on the caller's thread";
    job.request(Date(2029), Settings{}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !oppositionYears.empty(); }, 30000));
    Settle();
    EXPECT_EQ(oppositionYears, std::vector<int>{2029}) << "the superseded 2027 dropped";
    EXPECT_FALSE(job.busy());

    // A request dropped publishes nothing.
    job.request(Date(2027), Settings{}, true);
    job.drop();
    Settle();
    EXPECT_EQ(oppositionYears.size(), 1u);
}

TEST(ApparitionJob, DestroyedWhileComputing) {
    TestApplication();
    int published = 0;
    {
        ApparitionJob job;
        QObject::connect(&job, &ApparitionJob::computed, [&] { ++published; });
        job.request(Date(2027), Settings{}, true);
    }
    Settle();
    EXPECT_EQ(published, 0);
}

}  // namespace
}  // namespace kestrane
