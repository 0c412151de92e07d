/*
 * Tests the list of node kinds and the validator that decides, from how elements are displayed,
 * which kinds an element may hold. The list tests stand alone. The validator tests share a small
 * page that SetUp shows, and ask either about a whole new content or about an insertion among the
 * children already there.
 */
#include "DisplayFixture.h"
#include "display/DefaultValidator.h"
#include "display/NodeTypeList.h"
#include "dom/Comment.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"

#include <vector>

namespace {

// The cases also use the name "nostyle", which must stay without a rule here.
const char* styles = "<element name='doc' display='block'/>"
					 "<element name='sec' display='block'/>"
					 "<element name='p' display='block'/>"
					 "<element name='em' display='inline'/>"
					 "<element name='hidden' display='none'/>";

NodeTypeList Kinds(std::vector<const char*> names)
{
	NodeTypeList list;
	for (const char* name : names)
		list.AppendNode(String(name));
	return list;
}

// Takes the list by value: the copy has a position of its own, so the caller's iterator stays
// where it was.
std::vector<std::string> Contents(NodeTypeList list)
{
	std::vector<std::string> kinds;
	for (list.Rewind(); list.IteratorValid(); list.Step()) {
		String kind = list.CurNodeType();
		kinds.emplace_back(kind.data(), kind.length());
	}
	return kinds;
}

Element* Child(Node* parent, const char* tag)
{
	return static_cast<Element*>(parent)->GetElementByTagName(tag);
}

class ValidatorTest : public DisplayTest {
protected:
	// The page comes first because the validator is made with its director. The section has
	// whitespace and a comment between its paragraphs, and the root a hidden element, which the
	// insertion tests need.
	void SetUp() override
	{
		Show("<doc><sec><p>Some <em>text</em></p>\n  <!-- note -->\n  <p>More</p></sec><hidden>x</hidden></doc>",
		     styles);
		validator = std::make_unique<DefaultValidator>(director.get());
		sec = Child(Doc()->DocumentElement(), "sec");
		paragraph = Child(sec, "p");
		em = Child(paragraph, "em");
	}

	std::unique_ptr<DefaultValidator> validator;
	Element* sec = nullptr;
	Element* paragraph = nullptr;
	Element* em = nullptr;
};

}  // namespace

TEST(NodeTypeListTest, CopiesShareTheListAndIterateOnTheirOwn)
{
	NodeTypeList first = Kinds({"p", "#text"});
	NodeTypeList copy = first;
	copy.AppendNode(String("em"));
	EXPECT_EQ(first.NumNodeTypes(), 3);
	first.Rewind();
	first.Step();
	EXPECT_EQ(std::string(first.CurNodeType().data(), first.CurNodeType().length()), "#text");
	EXPECT_EQ(Contents(copy), (std::vector<std::string>{"p", "#text", "em"}));

	NodeTypeList assigned;
	assigned = copy;
	// Assigning a list to itself must not let go of the shared kinds before taking them again.
	assigned = assigned;
	EXPECT_EQ(Contents(assigned), Contents(first));
}

TEST(NodeTypeListTest, IteratorEndsAfterTheLastKindAndRefusesToReadThen)
{
	NodeTypeList empty;
	empty.Rewind();
	EXPECT_FALSE(empty.IteratorValid());
	EXPECT_THROW(empty.CurNodeType(), InternalException);

	NodeTypeList one = Kinds({"p"});
	// A list with a kind in it still has no valid position until Rewind is called.
	EXPECT_FALSE(one.IteratorValid());
	one.Rewind();
	EXPECT_TRUE(one.IteratorValid());
	one.Step();
	EXPECT_FALSE(one.IteratorValid());
	try {
		one.CurNodeType();
		FAIL();
	}
	catch (const InternalException& e) {
		EXPECT_EQ(e.Description(),
		          string_slice("Attempt to access NodeTypeList::CurNodeType() with invalid iterator."));
	}
}

TEST(NodeTypeListTest, NodesGiveTheirKindsAndIgnorableOnesNone)
{
	// The CDATA section counts as text, which gives the second #text; the comment and the
	// processing instruction give nothing.
	std::unique_ptr<Document> doc(XMLParser("<a><b/>text\n  <![CDATA[raw]]><!--c--><?pi x?></a>").Parse());
	NodeTypeList list;
	for (Node* child = doc->DocumentElement()->FirstChild(); child; child = child->NextSibling())
		list.AppendNode(child);
	EXPECT_EQ(Contents(list), (std::vector<std::string>{"b", "#text", "#text"}));

	NodeTypeList refused;
	EXPECT_THROW(refused.AppendNode(doc.get()), InternalException);
}

TEST_F(ValidatorTest, KindsAreCheckedAgainstWhatTheElementShows)
{
	struct Case {
		const char* where;
		std::vector<const char*> kinds;
		bool allowed;
	};
	// The section and the paragraph have the same display value; what they show now tells them
	// apart. The paragraph holds inline content and takes more of it, while the section holds
	// blocks and refuses text. Kinds with no rule or with display none are refused in both, and no
	// content at all is fine.
	const std::vector<Case> cases = {
		{"p", {}, true},
		{"p", {"#text", "em", "#text"}, true},
		{"p", {"#text", "p"}, false},
		{"p", {"nostyle"}, false},
		{"p", {"hidden"}, false},
		{"em", {"#text", "em"}, true},
		{"em", {"sec"}, false},
		{"sec", {}, true},
		{"sec", {"p", "sec"}, true},
		{"sec", {"#text"}, false},
		{"sec", {"p", "em"}, false},
		{"sec", {"nostyle"}, false},
		{"sec", {"hidden"}, false},
	};
	for (const Case& c : cases) {
		Element* element = std::string(c.where) == "p" ? paragraph : std::string(c.where) == "em" ? em : sec;
		EXPECT_EQ(validator->AllowsContents(element, Kinds(c.kinds)), c.allowed)
			<< c.where << " with " << c.kinds.size() << " kinds";
	}
}

TEST_F(ValidatorTest, InsertingCountsTheChildrenAroundThePlaceButNotWhitespaceOrComments)
{
	// sec holds p, whitespace, a comment, whitespace, p: only the two
	// paragraphs decide.
	Element* second = static_cast<Element*>(sec->LastChild());
	EXPECT_TRUE(validator->CanInsertBefore(sec, Kinds({"p"}), second));
	// A null place means at the end.
	EXPECT_TRUE(validator->CanInsertBefore(sec, Kinds({"sec"}), nullptr));
	EXPECT_FALSE(validator->CanInsertBefore(sec, Kinds({"em"}), second));

	// The existing inline children of a leaf block are fine with more text,
	// at the end or before the emphasis.
	EXPECT_TRUE(validator->CanInsertBefore(paragraph, Kinds({"#text"}), em));
	EXPECT_TRUE(validator->CanInsertBefore(paragraph, Kinds({"em"}), nullptr));
	EXPECT_FALSE(validator->CanInsertBefore(paragraph, Kinds({"p"}), em));
}

TEST_F(ValidatorTest, ExistingChildrenCountToo)
{
	// The document element holds a section and an element shown as
	// nothing: a section is fine on its own, but not among those children.
	Element* root = Doc()->DocumentElement();
	EXPECT_TRUE(validator->AllowsContents(root, Kinds({"sec"})));
	// Here the kinds are the section, the hidden element and the new section, and a hidden kind is
	// refused.
	EXPECT_FALSE(validator->CanInsertBefore(root, Kinds({"sec"}), nullptr));
}
