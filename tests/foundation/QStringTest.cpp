/*
 * Checks the growable text buffer qstring: what it holds, and exactly when and by how much its
 * buffer grows. Capacities are compared as exact numbers built from the text length and a slop of
 * 80 bytes. Comparing data() before and after a call tells whether the buffer was reused or
 * replaced. Several tests sit on the border where a text fits but its terminator does not, since
 * the ways of assigning and appending differ there.
 */
#include "foundation/OSException.h"
#include "foundation/qstring.h"
#include "tests/support/StringPrinting.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

// Capacity is the text length plus 80: "abc" gives 83, and INT_MIN, 11 characters with its sign,
// gives 91. A copy follows the same rule, 200 + 80 = 280, in a buffer of its own.
TEST(QString, ConstructorsLeaveSlopAboveTheText)
{
	std::string long200(200, 'x');
	struct Case {
		qstring q;
		const char* text;
		int capacity;
	} cases[] = {
		{qstring(), "", 80},
		{qstring("abc"), "abc", 83},
		{qstring(string_slice("abcdef", 2u)), "ab", 82},
		{qstring(-42), "-42", 83},
		{qstring(INT_MIN), "-2147483648", 91},
	};
	for (Case& c : cases) {
		EXPECT_EQ(Str(c.q), c.text);
		EXPECT_EQ(c.q.length(), (int) strlen(c.text));
		EXPECT_EQ(c.q.capacity(), c.capacity) << c.text;
	}
	qstring original(long200.c_str());
	qstring copy(original);
	EXPECT_EQ(copy.capacity(), 280);
	EXPECT_NE(copy.data(), original.data());
	EXPECT_EQ(Str(copy), long200);
}

TEST(QString, AssignmentReplacesABufferThatIsTooSmallWithoutSlopForTheOldText)
{
	std::string long200(200, 'y');
	qstring q;
	q = long200.c_str();
	EXPECT_EQ(q.length(), 200);
	EXPECT_EQ(q.capacity(), 280);
	EXPECT_EQ(Str(q), long200);

	// Shorter text reuses the buffer.
	const char* buffer = q.data();
	// A pointer from data() survives an assignment that fits, but the bytes behind it change.
	q = "short";
	EXPECT_EQ(q.data(), buffer);
	EXPECT_EQ(q.capacity(), 280);
	EXPECT_EQ(Str(q), "short");
}

// A terminated string of 80 characters asks for 81 bytes, more than the default 80, so the buffer
// is replaced by one of 80 + 80 = 160. A slice or another qstring asks for the 80 bytes alone and
// fits exactly.
TEST(QString, AssigningATerminatedStringKeepsRoomForTheTerminator)
{
	std::string text80(80, 'z');
	qstring fromString;
	fromString = text80.c_str();
	EXPECT_EQ(fromString.capacity(), 160);

	qstring fromSlice;
	fromSlice = string_slice(text80.c_str());
	EXPECT_EQ(fromSlice.capacity(), 80);
	EXPECT_EQ(Str(fromSlice), text80);

	qstring fromQString;
	qstring source(text80.c_str());
	fromQString = source;
	EXPECT_EQ(fromQString.capacity(), 80);
	EXPECT_EQ(Str(fromQString), text80);
}

TEST(QString, AssignmentFromItsOwnBytes)
{
	qstring q("hello world");
	q = q;
	EXPECT_EQ(Str(q), "hello world");
	// The source lies inside the buffer being assigned to, so its bytes must still be intact when
	// they are moved to the front. UINT_MAX as the length means up to the end.
	q = string_slice(q).substr(6, UINT_MAX);
	EXPECT_EQ(Str(q), "world");
}

TEST(QString, AppendGrowsByTheSlopAboveTheNeed)
{
	std::string text(100, 'a');
	struct Case {
		const char* name;
		void (*append)(qstring&, const char* bytes, int n);
		int room;  // bytes that a default buffer takes without growing
	} cases[] = {
		{"char*", [](qstring& q, const char* b, int n) { q += std::string(b, n).c_str(); }, 79},
		{"qstring", [](qstring& q, const char* b, int n) { q += qstring(string_slice(b, (unsigned int) n)); }, 79},
		{"append", [](qstring& q, const char* b, int n) { q.append(b, n); }, 79},
		{"slice", [](qstring& q, const char* b, int n) { q += string_slice(b, (unsigned int) n); }, 80},
	};
	for (const Case& c : cases) {
		// Two bytes are already in the buffer, so room - 2 is the last length that fits and room -
		// 1 the first that grows. For char*, 2 + 77 and a terminator make 80 and fit; 2 + 78 and a
		// terminator make 81, and the capacity becomes 2 + 78 + 80 = 160. A slice needs no
		// terminator, so it grows one byte later, to 161.
		for (int n : {c.room - 2, c.room - 1}) {
			qstring q;
			q += string_slice("xy");
			const char* buffer = q.data();
			c.append(q, text.data(), n);
			bool grows = n == c.room - 1;
			EXPECT_EQ(q.capacity(), grows ? 2 + n + 80 : 80) << c.name << " " << n;
			EXPECT_EQ(q.data() != buffer, grows) << c.name << " " << n;
			EXPECT_EQ(Str(q), "xy" + text.substr(0, n)) << c.name << " " << n;
		}
	}
}

// A single character reserves nothing for a terminator: the 80th still fits, and the 81st raises
// the capacity to 80 + 80.
TEST(QString, AppendOneCharacterGrowsOnlyWhenFull)
{
	qstring q;
	for (int i = 0; i < 80; ++i)
		q += (char) ('0' + i % 10);
	EXPECT_EQ(q.capacity(), 80);
	q += '!';
	EXPECT_EQ(q.capacity(), 160);
	EXPECT_EQ(q.length(), 81);
	EXPECT_EQ(Str(q).substr(78), "89!");
}

TEST(QString, AppendNumbersAndItself)
{
	qstring q("n=");
	// An int is appended as its digits and a char as one byte, so the 0 below becomes the
	// character "0" and not a NUL.
	q += -7;
	q += ',';
	q += 0;
	EXPECT_EQ(Str(q), "n=-7,0");

	qstring twice(std::string(60, 'r').c_str());
	twice += twice;  // needs growing while the source is the old buffer
	EXPECT_EQ(Str(twice), std::string(120, 'r'));
	twice += string_slice(twice).substr(0, 10);
	EXPECT_EQ(twice.length(), 130);
}

TEST(QString, ComparisonsAndPrefixes)
{
	qstring q("abc");
	qstring same("abc"), longer("abcd"), prefix("ab");
	EXPECT_TRUE(q == "abc");
	EXPECT_FALSE(q == "ab");
	EXPECT_TRUE(q == string_slice("abcd", 3u));
	EXPECT_TRUE(q == same);
	EXPECT_FALSE(q == longer);
	EXPECT_TRUE(q.startsWith("ab"));
	EXPECT_FALSE(q.startsWith("abcd"));
	EXPECT_TRUE(q.startsWith(prefix));
	EXPECT_FALSE(q.startsWith(longer));
}

TEST(QString, CStrTerminatesAndGrowsOnlyWhenExactlyFull)
{
	qstring roomy("abc");
	const char* buffer = roomy.data();
	EXPECT_EQ(roomy.c_str(), buffer);
	EXPECT_STREQ(roomy.c_str(), "abc");
	EXPECT_EQ(roomy.capacity(), 83);

	qstring full;
	// Assigned as a slice so that exactly 80 bytes are used; a char* would already have made room
	// for the terminator. c_str() then needs an 81st byte and grows to 160, so data() pointers
	// taken earlier no longer hold, while the length stays 80.
	full = string_slice(std::string(80, 'f').c_str());
	ASSERT_EQ(full.capacity(), 80);
	const char* text = full.c_str();
	EXPECT_EQ(full.capacity(), 160);
	EXPECT_EQ(strlen(text), 80u);
	EXPECT_EQ(full.length(), 80);
}

TEST(QString, DetachCStrHandsOverTheBufferAndStartsAfresh)
{
	qstring q(std::string(100, 'd').c_str());
	q += "!";
	char* text = q.detach_c_str();
	EXPECT_EQ(strlen(text), 101u);
	EXPECT_EQ(text[100], '!');
	// The detached buffer belongs to the caller, who frees it with delete[]; the qstring goes on
	// with a new default buffer.
	delete[] text;
	EXPECT_EQ(q.length(), 0);
	EXPECT_EQ(q.capacity(), 80);
	q += "again";
	EXPECT_STREQ(q.c_str(), "again");
}

TEST(QString, ReserveAllocatesExactlyAndKeepsOrDropsTheContents)
{
	qstring keep("hello");
	// The smallest size accepted is length + 1, here 6, and it may shrink the buffer: the capacity
	// was 85.
	keep.reserve(6, true);
	EXPECT_EQ(keep.capacity(), 6);
	EXPECT_EQ(Str(keep), "hello");
	keep.reserve(5, true);  // below length + 1: nothing happens
	EXPECT_EQ(keep.capacity(), 6);
	keep.reserve(500, true);
	EXPECT_EQ(keep.capacity(), 500);
	EXPECT_EQ(Str(keep), "hello");

	qstring drop("hello");
	drop.reserve(3, false);  // too small: even the contents stay
	EXPECT_EQ(Str(drop), "hello");
	EXPECT_EQ(drop.capacity(), 85);
	drop.reserve(10, false);
	EXPECT_EQ(drop.capacity(), 10);
	EXPECT_EQ(drop.length(), 0);
}

TEST(QString, MakeRoomAtLeastDoublesWhenItMustGrow)
{
	qstring text("hello");  // capacity 85
	// The need is length + room + 1: 5 + 50 + 1 = 56 fits in 85. For 100 it is 106, less than
	// double the capacity, so the result is 170.
	text.makeRoom(50);
	EXPECT_EQ(text.capacity(), 85);
	text.makeRoom(100);
	EXPECT_EQ(text.capacity(), 170);
	EXPECT_EQ(Str(text), "hello");
	text.makeRoom(1000);
	EXPECT_EQ(text.capacity(), 1006);  // the need, when it is more than double

	// Gathering a long text piece by piece copies it a logarithmic number of times.
	qstring gathered;
	int grows = 0;
	for (int i = 0; i < 100000; ++i) {
		int before = gathered.capacity();
		// Making room first keeps the append from growing by the slop alone, which would copy the
		// text every 80 bytes or so. Doubling from 80 passes 300001 after 12 steps, well below the
		// limit of 20.
		gathered.makeRoom(3);
		gathered += "abc";
		grows += gathered.capacity() != before;
	}
	EXPECT_EQ(gathered.length(), 300000);
	EXPECT_LT(grows, 20);
	EXPECT_THROW(gathered.makeRoom(0x7FFFFFFFLL), OSException);
}

TEST(QString, NumbersConvertFromTheText)
{
	EXPECT_EQ(qstring("  123abc").asInt(), 123);
	EXPECT_EQ(qstring("").asInt(), 0);
	EXPECT_DOUBLE_EQ(qstring("-0.125").asDouble(), -0.125);
}

TEST(QString, LengthsBeyondThe32BitRangeAreRefused)
{
	// The limit leaves room for the slop and a terminator, so that adding them to an accepted
	// length cannot overflow an int.
	long long largest = (long long) INT_MAX - qstring::capacitySlop - 1;
	EXPECT_EQ(qstring::CheckedLength(0), 0);
	EXPECT_EQ(qstring::CheckedLength(largest), (int) largest);
	// 1LL << 32 would become 0 if cut to 32 bits before the check, and -1 passes a check of the
	// upper limit alone.
	for (long long tooLong : {largest + 1, (long long) INT_MAX, 1LL << 32, -1LL}) {
		try {
			qstring::CheckedLength(tooLong);
			ADD_FAILURE() << tooLong << " accepted";
		}
		catch (const OSException& e) {
			EXPECT_TRUE(e.GetDescription() == "Text is too long.");
			EXPECT_EQ(e.GetError(), EOVERFLOW);
		}
	}
}
