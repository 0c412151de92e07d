/*
 * Checks that a text span keeps to its characters as its text changes, and which spans it takes in
 * at its end. The first two tests run tables of edits, each on a fresh span from the fixture, so
 * no row depends on the one before. The tests only tell the span of an edit and leave the text as
 * it is.
 */
#include "dom/Document.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "selection/TextSpan.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Change {
	const char* name;
	unsigned long offset, count;
	unsigned long start, length;  // of the span 4..8 afterwards
};

class TextSpanTest : public testing::Test {
protected:
	std::unique_ptr<Text> text{Document::CreateTextNode("0123456789ab")};
	std::unique_ptr<Text> other{Document::CreateTextNode("xyz")};
	TextSpan Span() { return TextSpan(text.get(), 4, 4); }
};

TEST_F(TextSpanTest, FollowsInsertionsBeforeInsideAndAfterIt)
{
	// An insertion at 4 goes before the span and moves its start to 4 + 3 = 7; one at 5 makes it 4
	// + 3 = 7 long.
	const Change cases[] = {
		{"before", 1, 3, 7, 4},        {"at the start: moves", 4, 3, 7, 4},
		{"inside: grows", 5, 3, 4, 7}, {"at the end: stays", 8, 3, 4, 4},
		{"after", 10, 3, 4, 4},
	};
	for (const Change& c : cases) {
		TextSpan span = Span();
		span.AdjustForInsert(text.get(), c.offset, c.count);
		EXPECT_EQ(span.Start(), c.start) << c.name;
		EXPECT_EQ(span.Length(), c.length) << c.name;
		span.AdjustForInsert(other.get(), 0, 5);
		EXPECT_EQ(span.Start(), c.start) << c.name << ": another text changes nothing";
	}
}

TEST_F(TextSpanTest, FollowsDeletionsBeforeInsideAndAfterIt)
{
	// Deleting 6..10 takes 6..8 from the span and leaves 4..6; deleting 2..10 leaves an empty span
	// at 2.
	const Change cases[] = {
		{"before", 0, 2, 2, 4},
		{"just before", 2, 2, 2, 4},
		// A deletion reaching into the span takes its head and leaves its
		// start where the deletion began.
		{"into the head", 2, 4, 2, 2},
		{"over all of it", 2, 8, 2, 0},
		{"inside", 5, 2, 4, 2},
		{"the tail and on", 6, 4, 4, 2},
		{"at the end", 8, 2, 4, 4},
	};
	for (const Change& c : cases) {
		TextSpan span = Span();
		span.AdjustForDelete(text.get(), c.offset, c.count);
		EXPECT_EQ(span.Start(), c.start) << c.name;
		EXPECT_EQ(span.Length(), c.length) << c.name;
	}
}

TEST_F(TextSpanTest, AppendsOnlyWhatFollowsInTheSameText)
{
	TextSpan span = Span();
	TextSpan next(text.get(), 8, 2);
	EXPECT_TRUE(span.IsJustBefore(next));
	EXPECT_FALSE(next.IsJustBefore(span));
	span.Append(next);
	EXPECT_EQ(span.EndOffset(), 10u);
	// First the offset fits but the text is another, then the text fits but offset 10 is skipped.
	// A refused append must leave the end at 10.
	EXPECT_THROW(span.Append(TextSpan(other.get(), 10, 1)), InternalException);
	EXPECT_THROW(span.Append(TextSpan(text.get(), 11, 1)), InternalException);
	EXPECT_EQ(span.EndOffset(), 10u);
	span.Clear();
	EXPECT_FALSE(span.IsValid());
	EXPECT_TRUE(span.IsEmpty());
}

}  // namespace
