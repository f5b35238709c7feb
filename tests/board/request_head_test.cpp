#include "board/http/request_head.h"

#include <gtest/gtest.h>

namespace {

struct HeadCase {
    const char* what;
    const char* head;
    int status;
    std::size_t bodyBytes;
    const char* passedOn;  // nullptr: not checked
};

TEST(RequestHead, EachHeadIsTakenOrRefusedWithItsStatus) {
    const HeadCase cases[] = {
        {"a plain read", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", 0, 0,
         "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"a body by its length", "POST /a HTTP/1.1\r\ncontent-length: 12\r\n\r\n", 0, 12, nullptr},
        {"the same length twice",
         "POST /a HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\n", 0, 3, nullptr},
        {"two lengths", "POST /a HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", 400,
         0, nullptr},
        {"a signed length", "POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400, 0, nullptr},
        {"a length over the limit", "POST /a HTTP/1.1\r\nContent-Length: 1025\r\n\r\n", 413, 0,
         nullptr},
        {"a chunked body", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411, 0,
         nullptr},
        {"a gzip body", "POST /a HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\n",
         415, 0, nullptr},
        {"an identity body", "POST /a HTTP/1.1\r\nContent-Encoding: identity\r\n\r\n", 0, 0,
         "POST /a HTTP/1.1\r\n\r\n"},
        {"a folded line", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 400, 0, nullptr},
        {"a line without a colon", "GET / HTTP/1.1\r\nnothing\r\n\r\n", 400, 0, nullptr},
        {"100-continue", "POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 1\r\n\r\n", 0,
         1, "POST /a HTTP/1.1\r\nContent-Length: 1\r\n\r\n"},
        {"another expectation", "POST /a HTTP/1.1\r\nExpect: more\r\n\r\n", 417, 0, nullptr},
        {"one range", "GET /f HTTP/1.1\r\nRange: bytes=0-9\r\n\r\n", 0, 0,
         "GET /f HTTP/1.1\r\nRange: bytes=0-9\r\n\r\n"},
        {"many ranges", "GET /f HTTP/1.1\r\nRange: bytes=0-,0-,0-\r\n\r\n", 0, 0,
         "GET /f HTTP/1.1\r\n\r\n"},
    };
    for (const HeadCase& c : cases) {
        const HeadVerdict verdict = CheckHead(c.head, 1024);
        EXPECT_EQ(verdict.status, c.status) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(verdict.bodyBytes, c.bodyBytes) << c.what;
        } else {
            EXPECT_FALSE(verdict.message.empty()) << c.what;
        }
        if (c.passedOn != nullptr) {
            EXPECT_EQ(verdict.head, c.passedOn) << c.what;
        }
    }
}

}  // namespace
