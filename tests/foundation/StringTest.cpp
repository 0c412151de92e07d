/*
 * Checks String, which either borrows bytes that it doesn't own or refers to a part of a
 * reference-counted string_storage. The tests follow which of the two a String is in, how many
 * Strings share a storage, and which changes can be made by moving the ends of the text instead of
 * copying it. An AllocationCounter is made just before the calls it watches, since it counts every
 * operator new from then on. Comparing storage pointers and counts then shows that a change in one
 * String leaves the others alone.
 */
#include "AllocationCounter.h"
#include "foundation/String.h"
#include "foundation/string_storage.h"
#include "tests/support/StringPrinting.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// A String with storage of its own holding text.
String Stored(const char* text)
{
	// The constructor only borrows the bytes; detach() copies them into a storage with one
	// reference.
	String s(text);
	s.detach();
	return s;
}

int Refs(const String& s)
{
	// A borrowing String counts as 0, so a result of 1 says both that there is a storage and that
	// nobody shares it.
	return s.hasStorage() ? s.getStorage()->NumRefs() : 0;
}

}  // namespace

TEST(String, BuiltFromBytesBorrowsThemWithoutAllocating)
{
	const char* literal = "literal";
	char buffer[] = "a larger buffer";
	// Made after the buffer and before the Strings, so the count covers exactly their
	// construction. The Strings stay valid only as long as the bytes they point at.
	AllocationCounter allocations;
	String empty;
	String fromLiteral(literal);
	String fromSlice(string_slice(buffer + 2, 6u));
	EXPECT_EQ(allocations.Count(), 0);
	EXPECT_TRUE(empty.empty());
	EXPECT_FALSE(empty.hasStorage());
	EXPECT_FALSE(fromLiteral.hasStorage());
	EXPECT_EQ(fromLiteral.data(), literal);
	EXPECT_EQ(fromLiteral.length(), 7u);
	EXPECT_FALSE(fromSlice.hasStorage());
	EXPECT_EQ(fromSlice.begin(), buffer + 2);
	EXPECT_EQ(fromSlice.end(), buffer + 8);
	EXPECT_TRUE(fromSlice == "larger");
}

// The digits exist nowhere else to be borrowed, so a String made from a number has a storage from
// the start. This value needs a long of more than 32 bits.
TEST(String, NumberGetsItsOwnStorage)
{
	String n(-1234567890123L);
	EXPECT_TRUE(n == "-1234567890123");
	EXPECT_EQ(Refs(n), 1);
	EXPECT_TRUE(String(0L) == "0");
}

// The count goes from 1 to 2 with the copy and to 3 with the assignment. Assigning a String to
// itself must leave it at 3, and must not drop the text on the way.
TEST(String, CopiesShareStorageAndCountReferences)
{
	String original = Stored("shared");
	string_storage* storage = original.getStorage();
	AllocationCounter allocations;
	{
		String copy(original);
		EXPECT_EQ(copy.getStorage(), storage);
		EXPECT_EQ(copy.data(), original.data());
		EXPECT_EQ(storage->NumRefs(), 2);
		String assigned;
		assigned = copy;
		EXPECT_EQ(storage->NumRefs(), 3);
		assigned = assigned;
		EXPECT_EQ(storage->NumRefs(), 3);
		EXPECT_TRUE(assigned == "shared");
		assigned = String("other");  // releases its reference first
		EXPECT_EQ(storage->NumRefs(), 2);
		EXPECT_FALSE(assigned.hasStorage());
		// Moving takes over the reference that copy held, so the count stays at 2. At the closing
		// brace only the original is left.
		String moved(std::move(copy));
		EXPECT_EQ(storage->NumRefs(), 2);
	}
	EXPECT_EQ(allocations.Count(), 0);
	EXPECT_EQ(storage->NumRefs(), 1);
}

// The order is that of string_slice, with signed bytes, and whether a text is borrowed or stored
// makes no difference.
TEST(String, ComparisonsFollowTheBytes)
{
	EXPECT_TRUE(String("abc") == String(Stored("abc")));
	EXPECT_TRUE(String("abc") != String("abd"));
	EXPECT_FALSE(String("abc") == "ab");
	EXPECT_TRUE(String("abc") < String("abd"));
	EXPECT_TRUE(String("ab") < String("abc"));
	EXPECT_FALSE(String("abc") < String("ab"));
	EXPECT_TRUE(String("\xC3\x80") < String("A"));
	EXPECT_TRUE(String("abc").startsWith(String("ab")));
	EXPECT_FALSE(String("ab").startsWith(String("abc")));
}

TEST(String, SubstrAndTrimShareStorageWithoutAllocating)
{
	String s = Stored("abcdefg");
	String padded = Stored(" \t x y \r\n");
	AllocationCounter allocations;
	String cde = s.substr(2, 3);
	String none = s.substr(10, 3);
	String efg = s.substr(4, UINT_MAX);
	String trimmed = padded.trim();
	EXPECT_EQ(allocations.Count(), 0);
	EXPECT_TRUE(cde == "cde");
	EXPECT_EQ(cde.getStorage(), s.getStorage());
	EXPECT_EQ(cde.data(), s.data() + 2);
	EXPECT_TRUE(none.empty());
	EXPECT_TRUE(efg == "efg");
	// The four are s, cde, efg and also none: an empty piece still holds a reference, and so keeps
	// the whole text in memory.
	EXPECT_EQ(Refs(s), 4);
	EXPECT_TRUE(trimmed == "x y");
	EXPECT_EQ(trimmed.getStorage(), padded.getStorage());
	EXPECT_FALSE(String("borrowed").substr(1, 2).hasStorage());
}

// Cutting at an end only moves that end, so the storage stays shared. When nothing is left the
// reference is given up, and a position at the end of the text erases nothing. Lengths are
// clamped: from 1, a length of 100 erases "bc".
TEST(String, EraseAtEitherEndCopiesNothing)
{
	struct Case {
		unsigned int pos, length;
		const char* expected;
		bool keepsStorage;
	} cases[] = {
		{0, 100, "", false}, {0, 3, "", false},         {0, 1, "bc", true},  {1, 100, "a", true},
		{1, 2, "a", true},   {2, UINT_MAX, "ab", true}, {3, 1, "abc", true},
	};
	for (const Case& c : cases) {
		String s = Stored("abc");
		string_storage* storage = s.getStorage();
		String other(s);  // keeps the storage alive to compare against
		AllocationCounter allocations;
		s.erase(c.pos, c.length);
		EXPECT_EQ(allocations.Count(), 0) << c.pos << "," << c.length;
		EXPECT_EQ(Str(s), c.expected) << c.pos << "," << c.length;
		EXPECT_EQ(s.getStorage(), c.keepsStorage ? storage : nullptr) << c.pos << "," << c.length;
		// The other String always counts for one; s adds the second only if it kept the storage.
		EXPECT_EQ(storage->NumRefs(), c.keepsStorage ? 2 : 1);
	}
}

// "a" and "c" are no longer neighbours in the old bytes, so the result needs a storage of its own.
// The other String keeps the old one unchanged, and a borrowing String stops borrowing.
TEST(String, EraseInTheMiddleCopiesIntoNewStorage)
{
	String s = Stored("abc");
	String other(s);
	s.erase(1, 1);
	EXPECT_TRUE(s == "ac");
	EXPECT_NE(s.getStorage(), other.getStorage());
	EXPECT_EQ(Refs(s), 1);
	EXPECT_EQ(Refs(other), 1);
	EXPECT_TRUE(other == "abc");

	String borrowed("hello world");
	borrowed.erase(5, 1);
	EXPECT_TRUE(borrowed == "helloworld");
	EXPECT_TRUE(borrowed.hasStorage());
}

TEST(String, EraseEverythingReleasesStorage)
{
	String s = Stored("abc");
	String other(s);
	s.erase();
	EXPECT_TRUE(s.empty());
	EXPECT_FALSE(s.hasStorage());
	EXPECT_EQ(Refs(other), 1);
}

TEST(String, AppendingAnAdjacentSliceExtendsWithoutAllocating)
{
	const char* buffer = "abcdef";
	String s(string_slice(buffer, 2u));
	AllocationCounter allocations;
	// The added byte starts exactly where s ends, so moving the end is enough. This goes by
	// address, not by content.
	s += string_slice(buffer + 2, 1u);
	EXPECT_EQ(allocations.Count(), 0);
	EXPECT_EQ(s.begin(), buffer);
	EXPECT_TRUE(s == "abc");
	EXPECT_FALSE(s.hasStorage());

	AllocationCounter other;
	// This piece starts one byte after the end of s, since "d" lies between, so both parts must be
	// copied together.
	s += string_slice(buffer + 4, 1u);
	EXPECT_GT(other.Count(), 0);
	EXPECT_TRUE(s == "abce");
	EXPECT_TRUE(s.hasStorage());

	// Within shared storage too: both pieces stay in the one text.
	String whole = Stored("abcdef");
	String piece = whole.substr(0, 2);
	AllocationCounter more;
	// The second piece starts at the byte where the first one ends in the same storage, so piece
	// just grows over it.
	piece += whole.substr(2, 2);
	EXPECT_EQ(more.Count(), 0);
	EXPECT_TRUE(piece == "abcd");
	EXPECT_EQ(piece.getStorage(), whole.getStorage());
}

TEST(String, AppendingToAnEmptyStringBorrowsOrShares)
{
	const char* text = "appended";
	String borrowed;
	AllocationCounter allocations;
	borrowed += string_slice(text);
	EXPECT_EQ(allocations.Count(), 0);
	EXPECT_EQ(borrowed.data(), text);
	EXPECT_FALSE(borrowed.hasStorage());

	// An emptied string with storage gives it up.
	String whole = Stored("abc");
	// An empty piece at the end still refers to the storage. Appending borrowed bytes to it must
	// release that reference, or the old text would live on unused.
	String emptied = whole.substr(3, 0);
	ASSERT_TRUE(emptied.empty() && emptied.hasStorage());
	emptied += text;
	EXPECT_EQ(emptied.data(), text);
	EXPECT_FALSE(emptied.hasStorage());
	EXPECT_EQ(Refs(whole), 1);

	String other = Stored("other");
	String sharer;
	// Appending a whole String passes on its storage with a reference, so the text outlives the
	// String it came from.
	sharer += other;
	EXPECT_EQ(sharer.getStorage(), other.getStorage());
	EXPECT_EQ(Refs(other), 2);
}

TEST(String, AppendingAnEmptySliceChangesNothing)
{
	String borrowed("abc");
	const char* before = borrowed.data();
	AllocationCounter allocations;
	// Neither a null slice nor "" adjoins the text, so without a check for empty input each could
	// cause a needless copy.
	borrowed += string_slice();
	borrowed += "";
	EXPECT_EQ(allocations.Count(), 0);
	EXPECT_EQ(borrowed.data(), before);
	EXPECT_FALSE(borrowed.hasStorage());
}

TEST(String, AnyOtherAppendCopiesIntoPrivateStorage)
{
	const char* buffer = "abcdef";
	String borrowed(string_slice(buffer, 2u));
	borrowed += string_slice(buffer + 3, 1u);  // not adjacent
	EXPECT_TRUE(borrowed == "abd");
	EXPECT_EQ(Refs(borrowed), 1);
	EXPECT_TRUE(string_slice(buffer) == "abcdef");

	// Shared storage is never changed under its other users.
	String shared = Stored("one");
	String copy(shared);
	copy += " two";
	EXPECT_TRUE(copy == "one two");
	EXPECT_TRUE(shared == "one");
	EXPECT_NE(copy.getStorage(), shared.getStorage());
	EXPECT_EQ(Refs(shared), 1);

	// Even private storage is replaced rather than extended in place.
	String alone = Stored("x");
	string_storage* old = alone.getStorage();
	// The keeper holds the old storage, so its address cannot be reused for the new one and the
	// pointers can be compared. Its count of 1 afterwards shows that alone has let go.
	String keeper(alone);
	alone += String("y");
	EXPECT_TRUE(alone == "xy");
	EXPECT_NE(alone.getStorage(), old);
	EXPECT_EQ(Refs(keeper), 1);

	// Appending a piece of itself reads it before the old text goes.
	String self = Stored("abc");
	// The piece lies in the storage that the append replaces, so its bytes must be copied before
	// that storage is released. It starts at the front and not at the end of self, so moving the
	// end won't do.
	self += self.substr(0, 2);
	EXPECT_TRUE(self == "abcab");
	self += self;
	EXPECT_TRUE(self == "abcababcab");
}

TEST(String, OtherChangesCopyTheTextOnce)
{
	// One copy is one storage object and its buffer.
	struct Case {
		const char* name;
		void (*change)(String&);
		const char* expected;
	} cases[] = {
		{"append", [](String& s) { s += "!"; }, "abcdef!"},
		{"insert", [](String& s) { s.insert(3, String("-")); }, "abc-def"},
		{"erase", [](String& s) { s.erase(1, 4); }, "af"},
		{"detach", [](String& s) { s.detach(); }, "abcdef"},
		{"c_str", [](String& s) { s.c_str(); }, "abcdef"},
	};
	for (const Case& c : cases) {
		for (bool stored : {false, true}) {
			String s = stored ? Stored("abcdef") : String("abcdef");
			// With a second holder, the stored text is shared too, so c_str() cannot terminate it
			// in place and has to copy it like the borrowed one.
			String keeper(s);
			AllocationCounter allocations;
			c.change(s);
			EXPECT_EQ(allocations.Count(), 2) << c.name << (stored ? " stored" : " borrowed");
			EXPECT_EQ(Str(s), c.expected) << c.name;
			EXPECT_TRUE(keeper == "abcdef") << c.name;
		}
	}
}

// A position past the end inserts at the end: 10 in a text of 3 acts as 3.
TEST(String, InsertBuildsNewStorage)
{
	struct Case {
		unsigned int pos;
		const char* expected;
	} cases[] = {
		{0, "XYabc"},
		{1, "aXYbc"},
		{3, "abcXY"},
		{10, "abcXY"},
	};
	for (const Case& c : cases) {
		String s("abc");
		s.insert(c.pos, String("XY"));
		EXPECT_TRUE(s == c.expected) << c.pos << ": " << Str(s);
		EXPECT_EQ(Refs(s), 1);
	}
	String shared = Stored("abc");
	String copy(shared);
	// Even inserting nothing builds a new storage, so pointers from data() don't outlast an
	// insert.
	copy.insert(1, String(""));
	EXPECT_TRUE(copy == "abc");
	EXPECT_NE(copy.getStorage(), shared.getStorage());
}

TEST(String, DetachAlwaysMakesAPrivateCopy)
{
	String s = Stored("abcdef");
	String part = s.substr(1, 3);
	part.detach();
	EXPECT_TRUE(part == "bcd");
	EXPECT_EQ(Refs(part), 1);
	EXPECT_EQ(Refs(s), 1);
	string_storage* storage = part.getStorage();
	// A sole owner is copied again as well; detach() doesn't check whether it is needed.
	part.detach();
	EXPECT_NE(part.getStorage(), storage);
	EXPECT_TRUE(part == "bcd");
}

TEST(String, CStrOfABorrowedStringCopiesOnce)
{
	const char* literal = "literal";
	String s(literal);
	// Borrowed bytes need not end in a NUL, so the first call copies them and the String then
	// points at the copy. The second call finds a storage of its own and returns the same pointer.
	const char* text = s.c_str();
	EXPECT_STREQ(text, "literal");
	EXPECT_NE(text, literal);
	EXPECT_TRUE(s.hasStorage());
	AllocationCounter allocations;
	EXPECT_EQ(s.c_str(), text);
	EXPECT_EQ(allocations.Count(), 0);

	AllocationCounter empty;
	// An empty String needs no storage to give a valid, terminated text.
	EXPECT_STREQ(String().c_str(), "");
	EXPECT_EQ(empty.Count(), 0);
}

TEST(String, CStrOfAPartOrOfSharedStorageGetsItsOwnCopy)
{
	String s = Stored("abcdef");
	String sub = s.substr(1, 3);
	// In the shared storage "bcd" is followed by "e", and a terminator written there would damage
	// s.
	const char* text = sub.c_str();
	EXPECT_STREQ(text, "bcd");
	EXPECT_NE(sub.getStorage(), s.getStorage());
	EXPECT_TRUE(s == "abcdef");

	String copy(s);
	EXPECT_STREQ(copy.c_str(), "abcdef");
	EXPECT_NE(copy.getStorage(), s.getStorage());

	// Sole owner of the whole text: terminated in place.
	String alone(42L);
	const char* data = alone.data();
	AllocationCounter allocations;
	EXPECT_EQ(alone.c_str(), data);
	EXPECT_EQ(allocations.Count(), 0);
}

TEST(String, CStrFollowsTheStorageWhenTerminatingMovesIt)
{
	// Leave the storage exactly full: 1 byte + 80 slop, then 80 more bytes.
	std::string tail(80, 't');
	String s("x");
	s += string_slice(tail.c_str());
	ASSERT_EQ(s.getStorage()->capacity(), s.getStorage()->length());
	// The terminator needs an 82nd byte, so the storage moves to a larger buffer. The String keeps
	// its own pointers into that buffer and must take up the new ones, or data() would point at
	// freed memory.
	const char* text = s.c_str();
	EXPECT_EQ(strlen(text), 81u);
	EXPECT_EQ(s.data(), text);
	EXPECT_EQ(Str(s), "x" + tail);
}
