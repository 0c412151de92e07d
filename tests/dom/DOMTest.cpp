/*
 * Exercises the node classes directly, without the parser: linking and unlinking children, change
 * notifications, attributes, cloning, text splitting and node lists. Trees are built by hand and
 * then compared with a compact string from Family::Order, TreeDump or ChildrenDump, or with a log
 * that RecordingClient objects write into. Ownership runs through all of it: a node put into a
 * tree is destroyed with that tree, while a node handed back by a removal or replacement belongs
 * to the caller, hence the deletes wrapped around those calls. Refused operations are run through
 * CodeOf, which turns the exception into a number that a table can hold.
 */
#include "RecordingClient.h"
#include "TreeDump.h"
#include "dom/Attr.h"
#include "dom/CDATASection.h"
#include "dom/ChildrenNodeList.h"
#include "dom/Comment.h"
#include "dom/DOMException.h"
#include "dom/Document.h"
#include "dom/DocumentFragment.h"
#include "dom/Element.h"
#include "dom/EmptyNodeList.h"
#include "dom/EntityReference.h"
#include "dom/ProcessingInstruction.h"
#include "dom/StoredNamedNodeMap.h"
#include "dom/StoredNodeList.h"
#include "dom/Text.h"
#include "tests/support/StringPrinting.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs an operation and answers the DOMException code it raised (0 for none).
unsigned short CodeOf(const std::function<void()>& operation)
{
	// Only DOMException is turned into a code; another exception type passes through and fails the
	// calling test. The refusal codes expected in this suite start at 1, so 0 cannot be mistaken
	// for one.
	try {
		operation();
	}
	catch (const DOMException& e) {
		return e.Code();
	}
	return 0;
}

// A parent element with children named by the letters of `names`.
struct Family {
	explicit Family(const char* names)
	{
		for (const char* p = names; *p; ++p) {
			tags.push_back(std::string(1, *p));
		}
		// The elements are made in a second loop because they borrow the bytes of the tags.
		// Growing the vector can move its strings, and a short string usually keeps its characters
		// inside the string object, so a pointer taken during the first loop could dangle.
		for (const std::string& tag : tags)
			parent->AppendChild(new Element(String(string_slice(tag.c_str()))));
	}
	// Takes index steps along the sibling links, so the index must not exceed the number of
	// children: at exactly that number the answer is null, and beyond it the loop would follow a
	// null pointer. With children "abc", Child(2) is c.
	Node* Child(int index) const
	{
		Node* child = parent->FirstChild();
		while (index-- > 0)
			child = child->NextSibling();
		return child;
	}
	// Checks the links both ways and answers the children's names in order.
	std::string Order() const
	{
		std::string forward, backward;
		// Starting from null makes the first child prove that it has no previous sibling. After
		// the loop this is the last child reached, or still null for an empty parent, which is
		// what LastChild must answer in both cases.
		Node* previous = nullptr;
		for (Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
			EXPECT_EQ(child->PreviousSibling(), previous);
			EXPECT_EQ(child->ParentNode(), parent.get());
			forward += Str(child->NodeName());
			previous = child;
		}
		EXPECT_EQ(parent->LastChild(), previous);
		// Each name is put in front while walking from the end, so this string equals the forward
		// one only if the previous links visit the same children in exactly the reverse order.
		for (Node* child = parent->LastChild(); child; child = child->PreviousSibling())
			backward.insert(0, Str(child->NodeName()));
		EXPECT_EQ(forward, backward);
		return forward;
	}

	std::vector<std::string> tags;  // the names must outlive the elements
	// Declared after tags and therefore destroyed before them, so the elements are gone before the
	// strings they borrow.
	std::unique_ptr<Element> parent = std::make_unique<Element>("p");
};

}  // namespace

TEST(NodeKinds, NamesValuesAndTypes)
{
	Document document;
	Element element("para");
	Attr attr("href");
	// An attribute has no text of its own here: the value "x" expected below comes from this
	// child, which the attribute then owns.
	attr.AppendChild(new Text("x"));
	Text text("words");
	CDATASection cdata("raw");
	EntityReference reference("nbsp");
	ProcessingInstruction instruction("xml", "version=\"1.0\"");
	Comment comment("c");
	DocumentFragment fragment;
	// The last column holds the numeric node types of the DOM standard. Element, reference,
	// document and fragment answer an empty value, while the others answer their character data
	// or, for the attribute, the text of its child.
	struct Case {
		Node* node;
		const char* name;
		const char* value;
		unsigned short type;
	} cases[] = {
		{&element, "para", "", 1},
		{&attr, "href", "x", 2},
		{&text, "#text", "words", 3},
		{&cdata, "#cdata-section", "raw", 4},
		{&reference, "nbsp", "", 5},
		{&instruction, "xml", "version=\"1.0\"", 7},
		{&comment, "#comment", "c", 8},
		{&document, "#document", "", 9},
		{&fragment, "#document-fragment", "", 11},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(c.node->NodeName(), c.name);
		EXPECT_EQ(c.node->NodeValue(), c.value) << c.name;
		EXPECT_EQ(c.node->NodeType(), c.type) << c.name;
	}
	EXPECT_EQ(comment.Length(), 1u);
	EXPECT_EQ(comment.Data(), "c");
}

TEST(ChildOperations, InsertReplaceRemoveKeepTheLinks)
{
	Family f("abc");
	EXPECT_EQ(f.Order(), "abc");
	// The three insertions cover the front, the middle and the end. Child(2) of "xabc" is b, so y
	// lands between a and b; a null reference node means append.
	f.parent->InsertBefore(new Element("x"), f.Child(0));
	EXPECT_EQ(f.Order(), "xabc");
	f.parent->InsertBefore(new Element("y"), f.Child(2));
	EXPECT_EQ(f.Order(), "xaybc");
	f.parent->InsertBefore(new Element("z"), nullptr);
	EXPECT_EQ(f.Order(), "xaybcz");

	// ReplaceChild answers the old node, already detached, and the caller has to delete it. In
	// "xaybcz" the indices 0, 5 and 2 are x, z and y, so the first, the last and an inner child
	// are each swapped once.
	delete f.parent->ReplaceChild(new Element("F"), f.Child(0));
	delete f.parent->ReplaceChild(new Element("L"), f.Child(5));
	delete f.parent->ReplaceChild(new Element("M"), f.Child(2));
	EXPECT_EQ(f.Order(), "FaMbcL");

	Node* removed = f.parent->RemoveChild(f.Child(0));
	// A removed node must drop its own links too, otherwise it would still point into a tree that
	// no longer owns it.
	EXPECT_EQ(removed->ParentNode(), nullptr);
	EXPECT_EQ(removed->NextSibling(), nullptr);
	delete removed;
	delete f.parent->RemoveChild(f.parent->LastChild());
	// With F and L gone the order is "aMbc", so index 1 is M.
	delete f.parent->RemoveChild(f.Child(1));
	EXPECT_EQ(f.Order(), "abc");
}

TEST(ChildOperations, OnlyChildReplacedAndRemoved)
{
	// With one child, the parent's first and last links name the same node, so both must follow
	// the replacement and both must become null on removal.
	Family f("a");
	Node* old = f.parent->ReplaceChild(new Element("b"), f.Child(0));
	EXPECT_EQ(old->ParentNode(), nullptr);
	delete old;
	EXPECT_EQ(f.Order(), "b");
	delete f.parent->RemoveChild(f.Child(0));
	EXPECT_EQ(f.parent->FirstChild(), nullptr);
	EXPECT_EQ(f.parent->LastChild(), nullptr);
	EXPECT_FALSE(f.parent->HasChildNodes());
}

TEST(ChildOperations, FragmentIsSplicedInAsItsChildren)
{
	Family f("ad");
	DocumentFragment* fragment = new DocumentFragment();
	fragment->AppendChild(new Element("b"));
	fragment->AppendChild(new Element("c"));
	// Inserting a fragment moves its children and leaves the fragment itself empty and outside the
	// tree. It stays with the caller, which is why it can be filled again twice below and is
	// deleted at the end. Child(1) is d, so b and c land between a and d.
	f.parent->InsertBefore(fragment, f.Child(1));
	EXPECT_EQ(f.Order(), "abcd");
	EXPECT_FALSE(fragment->HasChildNodes());

	fragment->AppendChild(new Element("e"));
	f.parent->AppendChild(fragment);
	EXPECT_EQ(f.Order(), "abcde");

	fragment->AppendChild(new Element("X"));
	fragment->AppendChild(new Element("Y"));
	// The replaced node a is what comes back and is deleted; X and Y both take its single place,
	// ahead of b.
	delete f.parent->ReplaceChild(fragment, f.Child(0));
	EXPECT_EQ(f.Order(), "XYbcde");
	delete fragment;
}

TEST(ChildOperations, Refusals)
{
	Family f("ab");
	Family other("c");
	Text text("t");
	Comment comment("c");
	ProcessingInstruction instruction("t", "d");
	EntityReference reference("e");
	Attr attr("a");
	Element loose("loose");
	// The operations capture this variable by reference. It is null while the table is built, and
	// each operation sees the element that the loop creates just before running it.
	Element* element = nullptr;
	// The codes depend on the receiver as well as on the mistake. On an element, a foreign
	// reference node gives 8 for an insertion but 3 for a replacement or removal. Text, comment
	// and instruction refuse a new child with 3 and a removal with 8, while an entity reference
	// answers 9 to all four operations. Splitting at the length itself is already refused, so "t"
	// cannot be split at 1.
	struct Case {
		const char* what;
		std::function<void()> operation;
		unsigned short code;
	} cases[] = {
		{"insert before another parent's child", [&] { f.parent->InsertBefore(element, other.Child(0)); }, 8},
		{"replace a non-child", [&] { f.parent->ReplaceChild(element, other.Child(0)); }, 3},
		{"remove a non-child", [&] { f.parent->RemoveChild(other.Child(0)); }, 3},
		{"remove null", [&] { f.parent->RemoveChild(nullptr); }, 3},
		{"append to a text", [&] { text.AppendChild(element); }, 3},
		{"insert into a text", [&] { text.InsertBefore(element, nullptr); }, 3},
		{"replace in a text", [&] { text.ReplaceChild(element, nullptr); }, 3},
		{"remove from a text", [&] { text.RemoveChild(nullptr); }, 8},
		{"append to a comment", [&] { comment.AppendChild(element); }, 3},
		{"remove from a comment", [&] { comment.RemoveChild(nullptr); }, 8},
		{"append to an instruction", [&] { instruction.AppendChild(element); }, 3},
		{"remove from an instruction", [&] { instruction.RemoveChild(nullptr); }, 8},
		{"append to a reference", [&] { reference.AppendChild(element); }, 9},
		{"insert into a reference", [&] { reference.InsertBefore(element, nullptr); }, 9},
		{"replace in a reference", [&] { reference.ReplaceChild(element, nullptr); }, 9},
		{"remove from a reference", [&] { reference.RemoveChild(nullptr); }, 9},
		{"element into an attribute", [&] { attr.AppendChild(&loose); }, 3},
		{"comment into an attribute", [&] { attr.InsertBefore(&comment, nullptr); }, 3},
		{"split at the length", [&] { text.SplitText(1); }, 1},
		{"split past the length", [&] { text.SplitText(7); }, 1},
		{"clone a live list", [&] { std::unique_ptr<NodeList>(ChildrenNodeList(f.parent.get()).Clone()); }, 9},
		{"append to the empty list", [&] { EmptyNodeList().AppendChild(element); }, 7},
	};
	for (const Case& c : cases) {
		// A fresh element per case keeps the cases independent. Deleting it afterwards relies on
		// the refusal: an operation that throws must not have taken ownership.
		element = new Element("new");
		EXPECT_EQ(CodeOf(c.operation), c.code) << c.what;
		delete element;
	}
	// A refusal must also leave the receiver untouched, so the family and the attribute are
	// checked once more after all the cases.
	EXPECT_EQ(f.Order(), "ab");
	EXPECT_FALSE(attr.HasChildNodes());
}

TEST(ChildOperations, AttributeTakesTextsAndReferences)
{
	Attr attr("title");
	attr.AppendChild(new Text("fish "));
	attr.AppendChild(new EntityReference("amp"));
	attr.InsertBefore(new Text("big "), attr.FirstChild());
	attr.AppendChild(new Text(" chips"));
	// The value joins the text children in order and the reference adds nothing: "big ", "fish "
	// and " chips" meet with two blanks where &amp; stands.
	EXPECT_EQ(attr.Value(), "big fish  chips");
	EXPECT_TRUE(attr.Specified());
}

TEST(Notifications, ChildChangesReachTheParentsClient)
{
	std::vector<std::string> log;
	RecordingClient client("p", log);
	Family f("ab");
	f.parent->AddChangeClient(&client);
	Element* x = new Element("x");
	f.parent->InsertBefore(x, f.Child(1));
	f.parent->AppendChild(new Element("y"));
	// x is still a child at this point, between a and b. The call unlinks it and answers it, so
	// this line is its last valid use.
	delete f.parent->ReplaceChild(new Element("z"), x);
	delete f.parent->RemoveChild(f.Child(0));
	// Insertions name the node they went before, null for an append. Deleting x and a adds no
	// line, because the client watches the parent and not those children.
	EXPECT_EQ(log, (std::vector<std::string>{
					   "p inserted x before b",
					   "p inserted y before null",
					   "p replaced x by z",
					   "p removed a",
				   }));
	f.parent->RemoveChangeClient(&client);
}

TEST(Notifications, TextChanges)
{
	std::vector<std::string> log;
	RecordingClient client("t", log);
	Text text("hello");
	text.AddChangeClient(&client);
	// Each edit is reported in terms of insertion, deletion or setting. An append is an insertion
	// at the old length, here 5, and a replacement is a deletion followed by an insertion at the
	// same offset. The data runs "hello", "hello you", ">hello you", "> you", ">-you" and finally
	// "new".
	text.AppendData(" you");
	text.InsertData(0, ">");
	text.DeleteData(1, 5);
	text.ReplaceData(1, 1, "-");
	text.SetData("new");
	EXPECT_EQ(text.Data(), "new");
	EXPECT_EQ(log, (std::vector<std::string>{
					   "t inserted 5  you",
					   "t inserted 0 >",
					   "t deleted 1 5",
					   "t deleted 1 1",
					   "t inserted 1 -",
					   "t set new",
				   }));
	text.RemoveChangeClient(&client);
}

// These calls cut offsets and counts down to the data instead of throwing: on "abc", a count of
// 100 from offset 1 gives "bc", and an insertion at 50 becomes an append. SplitText differs, since
// it refuses an offset at or past the length with code 1.
TEST(Notifications, OutOfRangeOffsetsAreClamped)
{
	Text text("abc");
	EXPECT_EQ(text.SubstringData(1, 100), "bc");
	EXPECT_EQ(text.SubstringData(9, 1), "");
	text.DeleteData(2, 100);
	EXPECT_EQ(text.Data(), "ab");
	text.InsertData(50, "!");
	EXPECT_EQ(text.Data(), "ab!");
}

TEST(Notifications, OneClientAtATime)
{
	std::vector<std::string> log;
	RecordingClient first("first", log), second("second", log);
	Text text("x");
	text.AddChangeClient(&first);
	// Adding a client displaces the one before it. Removing a client that is no longer the current
	// one must therefore change nothing, or first could silence second.
	text.AddChangeClient(&second);
	EXPECT_EQ(text.GetChangeClient(), &second);
	text.RemoveChangeClient(&first);
	EXPECT_EQ(text.GetChangeClient(), &second);
	text.AppendData("y");
	text.RemoveChangeClient(&second);
	EXPECT_EQ(text.GetChangeClient(), nullptr);
	text.AppendData("z");
	// Only the append made while second was attached is recorded: "x" has length 1, so y goes in
	// at offset 1. The later z reaches nobody.
	EXPECT_EQ(log, std::vector<std::string>{"second inserted 1 y"});
}

TEST(Notifications, DestructionReportsChildrenBeforeTheRoot)
{
	std::vector<std::string> log;
	// The clients are declared before the tree and outlive it, as they are called from the nodes'
	// destruction.
	RecordingClient root("root", log), a("a", log), aText("a-text", log), b("b", log), attrClient("attr", log);
	Element* tree = new Element("root");
	Element* childA = new Element("a");
	Text* text = new Text("x");
	childA->AppendChild(text);
	tree->AppendChild(childA);
	Element* childB = new Element("b");
	tree->AppendChild(childB);
	tree->SetAttribute("k", "v");
	tree->GetAttributeNode("k")->AddChangeClient(&attrClient);
	tree->AddChangeClient(&root);
	childA->AddChangeClient(&a);
	text->AddChangeClient(&aText);
	childB->AddChangeClient(&b);
	// Destruction reports a node's attributes first, then its children from first to last with
	// each child's own subtree ahead of it, and the node itself at the end.
	delete tree;
	EXPECT_EQ(log, (std::vector<std::string>{"attr dying", "a-text dying", "a dying", "b dying", "root dying"}));
}

TEST(Attributes, SetGetReplaceAndRemove)
{
	std::vector<std::string> log;
	RecordingClient client("e", log);
	Element element("a");
	element.AddChangeClient(&client);
	EXPECT_EQ(element.GetAttribute("missing"), "");
	EXPECT_EQ(element.Attributes()->Length(), 0u);

	element.SetAttribute("href", "one");
	// Setting an existing name changes its value in place of adding an entry, so the length stays
	// 1, yet the client hears of both calls.
	element.SetAttribute("href", "two");
	EXPECT_EQ(element.GetAttribute("href"), "two");
	EXPECT_EQ(element.Attributes()->Length(), 1u);

	Attr* title = new Attr("title");
	title->AppendChild(new Text("t"));
	// The answer is the attribute displaced by one of the same name, or null when there was none.
	// A displaced attribute belongs to the caller, which is why title is deleted after the second
	// call.
	EXPECT_EQ(element.SetAttributeNode(title), nullptr);
	Attr* replacement = new Attr("title");
	replacement->AppendChild(new Text("u"));
	Attr* replaced = element.SetAttributeNode(replacement);
	EXPECT_EQ(replaced, title);
	delete replaced;
	EXPECT_EQ(element.GetAttributeNode("title"), replacement);

	Attr* removed = element.RemoveAttributeNode(replacement);
	EXPECT_EQ(removed, replacement);
	delete removed;
	EXPECT_EQ(element.GetAttributeNode("title"), nullptr);
	// Removing a name that is absent answers null and does not throw.
	EXPECT_EQ(element.Attributes()->RemoveNamedItem("title"), nullptr);
	// The client hears of each setting with the new value. The removal above leaves no line in the
	// log.
	EXPECT_EQ(log, (std::vector<std::string>{"e attribute href=one", "e attribute href=two", "e attribute title=t",
	                                         "e attribute title=u"}));
	element.RemoveChangeClient(&client);
}

TEST(Attributes, ItemsComeSortedByNameAsSignedBytes)
{
	Element element("e");
	for (const char* name : {"z", "b", "\xC3\xA9t\xC3\xA9", "m", "B", "a"})
		element.SetAttribute(name, "v");
	NamedNodeMap* map = element.Attributes();
	std::string order;
	for (unsigned long i = 0; i < map->Length(); ++i)
		order += Str(map->Item(i)->NodeName()) + " ";
	// Names compare byte by byte as signed values. The first byte of the accented name, 0xC3,
	// counts as -61 and so comes before B (66) and the lower-case letters from a (97).
	EXPECT_EQ(order, "\xC3\xA9t\xC3\xA9 B a b m z ");
	// An index equal to the length is past the end and answers null.
	EXPECT_EQ(map->Item(map->Length()), nullptr);
	// Walking backwards answers the same entries.
	EXPECT_EQ(map->Item(2)->NodeName(), "a");
	EXPECT_EQ(map->Item(1)->NodeName(), "B");
}

TEST(Attributes, ItemAnswersEveryIndexAfterChanges)
{
	Element element("e");
	for (const char* name : {"d", "a", "c", "b", "e"})
		element.SetAttribute(name, name);
	NamedNodeMap* map = element.Attributes();
	delete map->RemoveNamedItem("c");
	element.SetAttribute("a", "again");
	// Reading entry 1 and then removing that very entry matters: a position remembered from this
	// lookup would point at a deleted node when the next one starts.
	EXPECT_EQ(map->Item(1)->NodeName(), "b");
	delete map->RemoveNamedItem("b");
	const char* expected[] = {"a", "d", "e"};
	// The indices step forwards, backwards, jump, and run past the end before coming back, so an
	// answer that depended on the previous lookup would show up.
	for (unsigned long index : {0ul, 1ul, 2ul, 1ul, 0ul, 2ul, 0ul, 3ul, 1ul}) {
		Node* item = map->Item(index);
		if (index < 3) {
			ASSERT_TRUE(item);
			EXPECT_EQ(item->NodeName(), expected[index]) << index;
		}
		else
			EXPECT_EQ(item, nullptr);
	}
	EXPECT_EQ(element.GetAttribute("a"), "again");
	EXPECT_EQ(map->GetNamedItem("c"), nullptr);
	// A removed node leaves with no links into the map.
	Node* removed = map->RemoveNamedItem("d");
	EXPECT_EQ(removed->NextSibling(), nullptr);
	EXPECT_EQ(removed->PreviousSibling(), nullptr);
	delete removed;
	EXPECT_EQ(map->Length(), 2u);
}

TEST(Attributes, OutsideAnyDocument)
{
	Document document;
	Element* element = new Element("e");
	EXPECT_EQ(document.OwnerDocument(), nullptr);
	// An element made on its own has no owner document; it gets one by being put into a document's
	// tree.
	EXPECT_EQ(element->OwnerDocument(), nullptr);
	element->SetAttribute("k", "v");
	EXPECT_EQ(element->GetAttribute("k"), "v");
	Element* inner = new Element("inner");
	element->AppendChild(inner);
	document.AppendChild(element);
	// inner was attached while its parent was still loose, so entering the document has to hold
	// for the whole subtree and not just for the appended node. The document now owns both
	// elements.
	EXPECT_EQ(inner->OwnerDocument(), &document);
	EXPECT_EQ(document.DocumentElement(), element);
}

TEST(Cloning, ElementsAttributesAndDepth)
{
	Element element("p");
	element.SetAttribute("class", "x");
	element.AppendChild(new Text("hi "));
	Element* em = new Element("em");
	em->AppendChild(new Text("there"));
	element.AppendChild(em);
	std::vector<std::string> log;
	RecordingClient client("c", log);
	element.AddChangeClient(&client);

	std::unique_ptr<Node> shallow(element.CloneNode(false));
	// A shallow clone keeps the attributes with their values and leaves out the children. In the
	// dump, E: marks an element, braces hold its attributes, T is a text and parentheses enclose
	// the children.
	EXPECT_EQ(TreeDump(shallow.get()), "E:p{class=T\"x\"}");
	std::unique_ptr<Node> deep(element.CloneNode(true));
	EXPECT_EQ(TreeDump(deep.get()), "E:p{class=T\"x\"}(T\"hi \" E:em(T\"there\"))");
	// The clone starts without a client and without a parent, so changing it cannot reach those of
	// the original.
	EXPECT_EQ(deep->GetChangeClient(), nullptr);
	EXPECT_EQ(deep->ParentNode(), nullptr);
	// The clone's attribute is its own.
	static_cast<Element*>(deep.get())->SetAttribute("class", "y");
	EXPECT_EQ(element.GetAttribute("class"), "x");
	// The client is declared after the element and so is destroyed first. It has to be detached
	// here, because the element reports its own destruction to whatever client it still has.
	element.RemoveChangeClient(&client);
}

TEST(Cloning, LeavesAndContainers)
{
	Document document;
	document.AppendChild(new Comment("c"));
	document.AppendChild(new Element("root"));
	std::unique_ptr<Node> copy(document.CloneNode(true));
	EXPECT_EQ(ChildrenDump(copy.get()), "!\"c\" E:root");
	std::unique_ptr<Node> empty(document.CloneNode(false));
	EXPECT_FALSE(empty->HasChildNodes());

	Attr attr("a");
	attr.AppendChild(new Text("v"));
	// The value of an attribute lives in its children, so a shallow clone of the attribute itself
	// is empty. Cloning an element copies its attributes with their values even when shallow.
	EXPECT_FALSE(std::unique_ptr<Node>(attr.CloneNode(false))->HasChildNodes());
	EXPECT_EQ(std::unique_ptr<Node>(attr.CloneNode(true))->NodeValue(), "v");

	CDATASection cdata("raw");
	// Character data belongs to the node itself, so a shallow clone keeps it, along with the
	// node's kind.
	std::unique_ptr<Node> cdataCopy(cdata.CloneNode(false));
	EXPECT_EQ(cdataCopy->NodeType(), NodeType::CDATASection);
	EXPECT_EQ(cdataCopy->NodeValue(), "raw");
	ProcessingInstruction instruction("t", "d");
	EXPECT_EQ(TreeDump(std::unique_ptr<Node>(instruction.CloneNode(false)).get()), "?t\"d\"");
}

TEST(SplitText, MovesTheTailIntoANewSiblingOfTheSameKind)
{
	std::vector<std::string> log;
	RecordingClient textClient("text", log), parentClient("parent", log);
	Element parent("p");
	Text* text = new Text("hello world");
	parent.AppendChild(text);
	parent.AppendChild(new Element("after"));
	parent.AddChangeClient(&parentClient);
	text->AddChangeClient(&textClient);
	// The tail is cut from the text before the new node is linked in, and the log shows that
	// order: "hello world" loses 6 characters at offset 5, then " world" is inserted before the
	// next sibling.
	Text* tail = text->SplitText(5);
	EXPECT_EQ(ChildrenDump(&parent), "T\"hello\" T\" world\" E:after");
	EXPECT_EQ(tail->NodeType(), NodeType::Text);
	EXPECT_EQ(log, (std::vector<std::string>{"text deleted 5 6", "parent inserted #text: world before after"}));

	// Offset 0 is allowed on a text that is not empty: everything moves to the new node and the
	// old one stays in place with empty data.
	Text* all = text->SplitText(0);
	EXPECT_EQ(text->Data(), "");
	EXPECT_EQ(all->Data(), "hello");

	CDATASection* cdata = new CDATASection("abcd");
	parent.AppendChild(cdata);
	EXPECT_EQ(cdata->SplitText(1)->NodeType(), NodeType::CDATASection);
	parent.RemoveChangeClient(&parentClient);
	text->RemoveChangeClient(&textClient);
}

TEST(SplitText, IgnorableWhitespace)
{
	// Blank, tab, carriage return and line feed count as ignorable, and so does an empty text. A
	// form feed or a no-break space does not.
	struct Case {
		const char* data;
		bool ignorable;
	} cases[] = {{"", true}, {" \t\r\n", true}, {" x ", false}, {"\f", false}, {"\xC2\xA0", false}};
	for (const Case& c : cases)
		EXPECT_EQ(Text(c.data).IsIgnorableWhitespace(), c.ignorable) << c.data;
}

TEST(NodeLists, ChildrenAndElementsByTagName)
{
	Element parent("p");
	parent.AppendChild(new Element("li"));
	parent.AppendChild(new Text(" "));
	Element* nested = new Element("ul");
	nested->AppendChild(new Element("li"));
	parent.AppendChild(nested);
	parent.AppendChild(new Element("li"));

	// The list is the caller's to delete, but its contents are live: the comment appended below
	// shows up in its length without a new request.
	std::unique_ptr<NodeList> children(parent.ChildNodes());
	EXPECT_EQ(children->Length(), 4u);
	EXPECT_EQ(children->Item(2), nested);
	EXPECT_EQ(children->Item(4), nullptr);
	parent.AppendChild(new Comment("live"));
	EXPECT_EQ(children->Length(), 5u);

	std::unique_ptr<NodeList> items(parent.GetElementsByTagName("li"));
	ASSERT_EQ(items->Length(), 2u);  // children only, not the nested one
	EXPECT_EQ(items->Item(0), parent.FirstChild());
	EXPECT_EQ(parent.GetElementByTagName("ul"), nested);
	// Tag names are compared with case, so LI does not find li.
	EXPECT_EQ(parent.GetElementByTagName("LI"), nullptr);
	EXPECT_EQ(std::unique_ptr<NodeList>(children->GetElementsByTagName("ul"))->Length(), 1u);
	EXPECT_EQ(children->GetElementByTagName("li"), parent.FirstChild());

	Text leaf("x");
	// A node that cannot have children still answers a list, an empty one, and the caller owns it
	// like any other.
	std::unique_ptr<NodeList> none(leaf.ChildNodes());
	EXPECT_EQ(none->Length(), 0u);
	EXPECT_EQ(none->Item(0), nullptr);
}

TEST(NodeLists, StoredListEditing)
{
	Element a("a"), b("b"), c("c"), d("d");
	// The nodes live on the stack, so the list is made not to own them; deleting them with the
	// list would be wrong.
	StoredNodeList list(false);
	list.AppendChild(&a);
	list.AppendChild(&c);
	list.InsertBefore(&b, &c);
	list.InsertBefore(&d, nullptr);
	EXPECT_EQ(list.Length(), 4u);
	EXPECT_EQ(list.Item(1), &b);
	// The new node comes first and the old one second, and the old one is answered.
	EXPECT_EQ(list.ReplaceChild(&c, &d), &d);
	EXPECT_EQ(list.RemoveChild(&a), &a);
	EXPECT_EQ(list.Item(0), &b);
	EXPECT_EQ(list.Item(3), nullptr);
	// Node a has just left the list, so it is unknown as a target. All three operations answer 8
	// here, whereas an element answers 3 to removing or replacing a node that is not its child.
	EXPECT_EQ(CodeOf([&] { list.RemoveChild(&a); }), 8);
	EXPECT_EQ(CodeOf([&] { list.InsertBefore(&d, &a); }), 8);
	EXPECT_EQ(CodeOf([&] { list.ReplaceChild(&d, &a); }), 8);

	std::unique_ptr<NodeList> clones(list.Clone());  // owns deep copies
	EXPECT_EQ(clones->Length(), list.Length());
	EXPECT_NE(clones->Item(0), &b);
	EXPECT_EQ(clones->Item(0)->NodeName(), "b");
	EXPECT_EQ(std::unique_ptr<NodeList>(list.GetElementsByTagName("c"))->Item(0), &c);
}

TEST(DOMException, NamesOfTheCodes)
{
	EXPECT_STREQ(DOMException(1).Name(), "Invalid index or size");
	EXPECT_STREQ(DOMException(3).Name(), "Hierarchy request error");
	EXPECT_STREQ(DOMException(8).Name(), "Not found error");
	EXPECT_STREQ(DOMException(10).Name(), "Attribute is in use");
	// 0 and 11 lie just outside the known codes and must fall back to the general name instead of
	// reading past a table.
	EXPECT_STREQ(DOMException(0).Name(), "Unknown DOMException");
	EXPECT_STREQ(DOMException(11).Name(), "Unknown DOMException");
}
