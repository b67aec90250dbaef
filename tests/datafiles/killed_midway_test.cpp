// A process killed in the middle of a product import or export: the table keeps its old rows, the file its
// old bytes. The work runs in a forked child that stops itself once it is well inside the loop and is
// then killed with SIGKILL.
#include "datafiles/ProductCsv.h"
#include "datafiles_helpers.h"

#include "database/Session.h"
#include "runstate/Progress.h"

#include <QObject>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace datafiles;

namespace {

constexpr int kRows = 100000;
constexpr int kStopAt = 2000; // records handled when the child stops to be killed

int recordShown() {
    const QString info = runstate::ProgressForm::instance().info(); // "Record n of m ..."
    return info.startsWith(QLatin1String("Record ")) ? info.section(u' ', 1, 1).toInt() : 0;
}

// Runs `work` in a child on its own connection; returns once the child was killed inside it.
void killMidway(const std::function<void()>& work) {
    database::CloseTavikDbase();
    database::dbWorkspace = platform::dao::Workspace();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        QObject::connect(&runstate::ProgressForm::instance(), &runstate::ProgressForm::changed, [&] {
            if (recordShown() < kStopAt) return;
            (void)!write(ready[1], "k", 1);
            for (;;)
                pause();
        });
        if (database::OpenTavikDbase(false)) work();
        _exit(1); // the work ended before it was stopped
    }
    close(ready[1]);
    char signal = 0;
    const bool stopped = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(database::OpenTavikDbase(false));
}

class KilledMidway : public ::testing::Test, public DataFilesFixture {};

} // namespace

TEST_F(KilledMidway, AnImportLeavesTheOldRows) {
    addProducts(db(), 3);
    QByteArray file = "\"Code\"\r\n";
    for (int i = 0; i < kRows; ++i)
        file += QByteArray::number(500000 + i) + ",2,Imported\r\n";
    dir.write(QStringLiteral("big.csv"), file);
    prompts.answerFile(dir.file(QStringLiteral("big.csv")));

    killMidway(mnuImportProductData_Click);

    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM tblPluRetail ORDER BY Code14")),
              (QStringList{QStringLiteral("1000"), QStringLiteral("1001"), QStringLiteral("1002")}));
}

TEST_F(KilledMidway, AnExportLeavesTheOldFile) {
    addProducts(db(), kRows / 5);
    const QString path = dir.file(QStringLiteral("PalquinProducts.csv"));
    dir.write(QStringLiteral("PalquinProducts.csv"), "old");

    killMidway([&] { (void)ExportProductData(path); });

    EXPECT_EQ(dir.read(QStringLiteral("PalquinProducts.csv")), QByteArray("old"));
}
