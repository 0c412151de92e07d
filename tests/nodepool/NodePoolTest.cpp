/*
 * Makes and deletes DOM nodes in bulk and compares the addresses they get, to show where the node
 * pool's blocks go after a delete. The padded classes give a test its own block size, so blocks
 * left by another test cannot blur the comparison. Each pool test records the addresses while the
 * nodes live, frees them on this or another thread, then makes as many again. The later tests work
 * with whole parsed documents, deleted on another thread or outlived by nodes taken out of them.
 */
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/NodePool.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Texts padded to sizes that no other node has, so that each test owns its
// size class and can tell where the blocks went.
template <size_t Padding>
class PaddedText : public Text {
public:
	PaddedText() : Text("x") { pad[0] = 1; }

private:
	char pad[Padding];
};

template <typename NodeClass>
std::vector<Node*> MakeNodes(int count)
{
	// Nothing is freed while the vector fills, so all the blocks are in use at once and none can
	// be counted twice through reuse.
	std::vector<Node*> nodes;
	for (int i = 0; i < count; ++i)
		nodes.push_back(new NodeClass());
	return nodes;
}

void DeleteNodes(const std::vector<Node*>& nodes)
{
	for (Node* node : nodes)
		delete node;
}

// The set drops duplicates and order. Its size shows whether two live nodes shared a block, and it
// can still be compared after the nodes are deleted, since only pointer values are looked at.
std::set<Node*> AsSet(const std::vector<Node*>& nodes)
{
	return std::set<Node*>(nodes.begin(), nodes.end());
}

class NodePoolTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// A skip in SetUp keeps the test body from running. Without pooling the address checks
		// would say nothing about the pool.
		if (!NodePool::Pooling())
			GTEST_SKIP() << "nodes come from operator new in this build";
	}
};

}  // namespace

TEST_F(NodePoolTest, BlocksAreDistinctAlignedAndReusedOnTheSameThread)
{
	using Node136 = PaddedText<136>;
	std::vector<Node*> first = MakeNodes<Node136>(1000);
	std::set<Node*> addresses = AsSet(first);
	EXPECT_EQ(addresses.size(), first.size());
	for (Node* node : first)
		EXPECT_EQ(reinterpret_cast<uintptr_t>(node) % NodePool::granule, 0u);
	DeleteNodes(first);

	// Read after the delete and before the second round, so a difference below can come only from
	// the second round.
	size_t chunksBefore = NodePool::ThreadChunks();
	std::vector<Node*> second = MakeNodes<Node136>(1000);
	// Equal sets mean that the same 1000 blocks came back, in whatever order.
	EXPECT_EQ(AsSet(second), addresses);
	EXPECT_EQ(NodePool::ThreadChunks(), chunksBefore);
	DeleteNodes(second);
}

TEST_F(NodePoolTest, BlocksOfAThreadThatEndedServeOtherThreads)
{
	using Node152 = PaddedText<152>;
	std::set<Node*> madeThere;
	std::thread worker([&] {
		std::vector<Node*> nodes = MakeNodes<Node152>(500);
		madeThere = AsSet(nodes);
		DeleteNodes(nodes);
	});
	// The join orders the worker's write of madeThere before the read below, so no lock is needed.
	// It also makes sure the worker has ended before this thread asks for blocks.
	worker.join();

	std::vector<Node*> madeHere = MakeNodes<Node152>(500);
	EXPECT_EQ(AsSet(madeHere), madeThere);
	DeleteNodes(madeHere);
}

TEST_F(NodePoolTest, NodesDeletedOnAnotherThreadComeBackWhenItEnds)
{
	using Node168 = PaddedText<168>;
	std::vector<Node*> nodes = MakeNodes<Node168>(500);
	std::set<Node*> addresses = AsSet(nodes);
	std::thread deleter([&] { DeleteNodes(nodes); });
	deleter.join();

	size_t chunksBefore = NodePool::ThreadChunks();
	std::vector<Node*> again = MakeNodes<Node168>(500);
	EXPECT_EQ(AsSet(again), addresses);
	EXPECT_EQ(NodePool::ThreadChunks(), chunksBefore);
	DeleteNodes(again);
}

TEST_F(NodePoolTest, NodesTooLargeForThePoolStillWork)
{
	using Node300 = PaddedText<300>;
	// Keeps the test on the path for large nodes: should the pool's limit grow past this size, the
	// build stops here.
	static_assert(sizeof(Node300) > NodePool::largestPooled);
	std::vector<Node*> nodes = MakeNodes<Node300>(10);
	EXPECT_EQ(AsSet(nodes).size(), nodes.size());
	DeleteNodes(nodes);
}

// How documents travel: parsed on one thread, shown and closed on another.
TEST(NodePoolThreads, DocumentsParsedOnOneThreadAndDeletedOnOthers)
{
	const char* text = "<doc a='1' b=\"&amp;\"><p>one <em>two</em> three &#233;</p>\n<!-- c --><p/></doc>";
	for (int round = 0; round < 20; ++round) {
		std::vector<Document*> documents;
		for (int i = 0; i < 20; ++i)
			documents.push_back(XMLParser(text).Parse());
		// The lambda copies the vector of pointers, not the documents, which this thread then
		// deletes once each.
		std::thread closer([documents] {
			for (Document* document : documents)
				delete document;
			// This thread now makes nodes from the blocks it was given.
			Document* own = XMLParser("<x><y>z</y></x>").Parse();
			EXPECT_EQ(own->DocumentElement()->TagName(), "x");
			delete own;
		});
		closer.join();
	}
	Document* last = XMLParser(text).Parse();
	Element* root = last->DocumentElement();
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->GetAttribute("b"), "&");
	delete last;
}

// A parsed document's nodes share its chunks; one taken out of the tree (as
// an undo step keeps it) or moved into another document outlives it.
TEST(NodeArenaTest, NodesTakenOutOfAParsedDocumentOutliveIt)
{
	std::string text = "<doc>";
	// No blanks stand between the paragraphs, so the root's first and last children are p elements
	// and the casts below hold.
	for (int i = 0; i < 3000; ++i)
		text += "<p class='c'>paragraph " + std::to_string(i) + "</p>";
	text += "</doc>";
	Document* first = XMLParser(string_slice(text.data(), text.data() + text.size())).Parse();
	Document* second = XMLParser("<other/>").Parse();
	Element* root = first->DocumentElement();
	// A removed node has no parent to delete it, so kept is deleted by hand at the end, while
	// moved goes into the second document's tree.
	Node* kept = root->RemoveChild(root->FirstChild());
	Node* moved = root->RemoveChild(root->LastChild());
	second->DocumentElement()->AppendChild(moved);
	delete first;
	// Whatever the first document's chunks held is free for these now.
	std::vector<Document*> others;
	for (int i = 0; i < 4; ++i)
		others.push_back(XMLParser(string_slice(text.data(), text.data() + text.size())).Parse());

	Element* keptElement = static_cast<Element*>(kept);
	EXPECT_EQ(keptElement->TagName(), "p");
	EXPECT_EQ(keptElement->GetAttribute("class"), "c");
	EXPECT_EQ(static_cast<Text*>(keptElement->FirstChild())->Data(), "paragraph 0");
	Element* movedElement = static_cast<Element*>(second->DocumentElement()->FirstChild());
	EXPECT_EQ(movedElement, moved);
	EXPECT_EQ(static_cast<Text*>(movedElement->FirstChild())->Data(), "paragraph 2999");
	delete kept;
	delete second;
	for (Document* other : others)
		delete other;
}
