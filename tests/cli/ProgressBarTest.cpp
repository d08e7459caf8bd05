// The progress bar on a real pseudo-terminal: drawn in place where the terminal takes
// control sequences, and nothing at all on a dumb one, one that does not say what it is,
// or when it is not wanted.
#include "cli/ProgressBar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

using namespace pelmora;

namespace {

// A pseudo-terminal pair: a stream on the terminal side, what it wrote on the other.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            return;
        }
        fcntl(master_, F_SETFL, O_NONBLOCK);
        stream_.reset(std::fopen(ptsname(master_), "w"));
    }
    ~Pty() {
        stream_.reset();
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    std::FILE* stream() const { return stream_.get(); }
    std::string written() const {
        std::string text;
        char chunk[256];
        for (ssize_t n; (n = ::read(master_, chunk, sizeof chunk)) > 0;) {
            text.append(chunk, std::size_t(n));
        }
        return text;
    }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    int master_ = -1;
    std::unique_ptr<std::FILE, Closer> stream_;
};

// Sets TERM (or unsets it) for one scope.
class Term {
public:
    explicit Term(const char* value) {
        if (const char* old = std::getenv("TERM")) {
            old_ = old;
        }
        value != nullptr ? setenv("TERM", value, 1) : unsetenv("TERM");
    }
    ~Term() { old_ ? setenv("TERM", old_->c_str(), 1) : unsetenv("TERM"); }

private:
    std::optional<std::string> old_;
};

} // namespace

TEST(ProgressBar, DrawsOnlyOnATerminalThatTakesControlSequences) {
    const struct {
        const char* term;
        bool wanted;
        bool drawn;
    } cases[] = {{"xterm", true, true},
                 {"dumb", true, false},
                 {"", true, false},
                 {nullptr, true, false},
                 {"xterm", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("TERM ") + (c.term ? c.term : "unset") +
                     (c.wanted ? "" : ", not wanted"));
        Pty pty;
        ASSERT_NE(pty.stream(), nullptr);
        Term term(c.term);
        {
            ProgressBar bar(pty.stream(), 2, c.wanted);
            bar.step();
        }
        const std::string out = pty.written();
        if (c.drawn) {
            EXPECT_NE(out.find("] 1/2"), std::string::npos) << out;
            EXPECT_NE(out.find("\033[K"), std::string::npos) << "cleared at the end";
        } else {
            EXPECT_EQ(out, "");
        }
    }
}
