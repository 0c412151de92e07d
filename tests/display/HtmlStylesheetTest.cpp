#include "DisplayFixture.h"
#include "display/TextDisplayNode.h"
#include "dom/Text.h"

namespace {

// The texts shown, in document order, one per line.
void ShownTexts(DisplayNode* node, std::string& out)
{
	if (auto* text = dynamic_cast<TextDisplayNode*>(node)) {
		String data = text->GetText()->Data();
		out += std::string(data.data(), data.length()) + "|";
	}
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		ShownTexts(child, out);
}

}  // namespace

// The shipped XHTML stylesheet, read from the source tree.
class HtmlStylesheetTest : public DisplayTest {
protected:
	HtmlStylesheetTest() { UseShippedStylesheets(); }

	void ShowHtml(const std::string& xml) { ShowDocument(xml, 800 - 2 * RenderDirector::pageHMargin); }
};

TEST_F(HtmlStylesheetTest, ShowsTheTitleAndNothingABrowserHides)
{
	ShowHtml("<html><head><title>The title</title><meta name='a' content='b'/><style>p {}</style>"
	         "<script>run()</script></head><body><p>Text<br/>more</p><ol><li>one</li><li>two</li></ol>"
	         "<ul><li>dot</li></ul></body></html>");
	std::string shown;
	ShownTexts(Root(), shown);
	EXPECT_EQ(
		shown,
		"The title|Text|\n|more|1.|\xC2\xA0\xC2\xA0|one|2.|\xC2\xA0\xC2\xA0|two|\xE2\x80\xA2|\xC2\xA0\xC2\xA0|dot|");
	// The line break ends a line: the paragraph is two lines high.
	std::string dump = Dump();
	EXPECT_NE(dump.find("Word \"more\" x=0 y="), std::string::npos) << dump;
}

TEST_F(HtmlStylesheetTest, AnItemsParagraphsStartInOneColumnWithTheBulletOnTheFirstLine)
{
	// The bullet's block takes no line of its own, and no paragraph of the
	// item inherits a hanging indent.
	ShowHtml("<html><body><ul><li><p>first</p><p>second</p></li></ul></body></html>");
	std::string dump = Dump();
	EXPECT_NE(dump.find("GeneratedLeafBlock leaf top=0 height=0"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"first\" x=0 y=0"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"second\" x=0 y=0"), std::string::npos) << dump;
	size_t first = dump.find("ElementDisplayNode <p> leaf top=0 ");
	size_t second = dump.find("ElementDisplayNode <p> leaf", first + 1);
	ASSERT_NE(first, std::string::npos) << dump;
	ASSERT_NE(second, std::string::npos) << dump;
	auto left = [&](size_t at) {
		return dump.substr(dump.find(" left=", at), dump.find(" width=", at) - dump.find(" left=", at));
	};
	EXPECT_EQ(left(first), left(second));
	// The bullet ends where the words start.
	EXPECT_NE(dump.find("Word \"\u2022\" x=-"), std::string::npos) << dump;
}
