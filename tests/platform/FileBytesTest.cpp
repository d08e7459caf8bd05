/*
 * Checks that both ways of reading a file turn down a named pipe at once, readWholeFile by
 * throwing and readFileBytesUpTo by its result.
 */
#include "platform/FileBytes.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pelmora;
using namespace pelmora::test;

TEST(FileBytes, AFifoIsRefusedWithoutWaitingForAWriter) {
    TempDir dir;
    const auto fifo = dir / "x.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // No writer ever comes: a blocking open would hang this test.
    try {
        readWholeFile(fifo.string());
        FAIL() << "a FIFO was read";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
    // This reader is expected to return an empty result here, not to throw.
    EXPECT_FALSE(readFileBytesUpTo(fifo, 1000));
}
