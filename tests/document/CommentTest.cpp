/*
 * Tests the conversion between the fixed-size comment byte array and its lines. Reading keeps only
 * text ended by a CR, and storing ends every line with CR LF, converts text to single bytes and
 * cuts whatever does not fit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "document/Comment.h"

namespace gelmira {
namespace {

// Copies at most size - 1 bytes into a zeroed array, so the result always ends with a NUL, even
// for text that is too long.
CommentBytes Bytes(const char* text) {
    CommentBytes comment{};
    std::strncpy(comment.data(), text, comment.size() - 1);
    return comment;
}

TEST(Comment, LinesEndAtEveryCrAndTheRestIsNotShown) {
    EXPECT_EQ(CommentLines(Bytes("a\r\nb\r\n")), (std::vector<std::string>{"a", "b"}));
    // A lone CR also ends a line, and the trailing "c" without a CR is dropped.
    EXPECT_EQ(CommentLines(Bytes("a\rb\r\nc")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(CommentLines(Bytes("\r\n\r\n")), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(CommentLines(Bytes("no line end")), std::vector<std::string>{});
    EXPECT_EQ(CommentLines(Bytes("Gr\xFC\xDF"
                                 "e\r\n")),
              std::vector<std::string>{"Grüße"});
}

TEST(Comment, LinesAreStoredWithCrLfAndCutToFit) {
    const CommentBytes two = CommentFromLines({"a", "b"});
    EXPECT_STREQ(two.data(), "a\r\nb\r\n");
    EXPECT_STREQ(CommentFromLines({"Grüße"}).data(),
                 "Gr\xFC\xDF"
                 "e\r\n");

    // Only 199 characters fit before the final NUL: the 198 x's and the CR. The LF and the "y"
    // line are cut.
    const CommentBytes full = CommentFromLines({std::string(198, 'x'), "y"});
    EXPECT_EQ(std::strlen(full.data()), 199u);
    EXPECT_EQ(full[198], '\r');
    EXPECT_EQ(full[199], '\0');
}

}  // namespace
}  // namespace gelmira
