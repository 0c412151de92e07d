/*
 * Runs one command-line mode: Run picks it from the first argument and the argument count, and the
 * mode's result becomes the exit status. The file modes here read, convert and write, and turn the
 * exceptions they catch into one-line reports that start with a path. Status 0 means success, 1 a
 * failure and 2 a wrong call. Results go to out and complaints to err, except in Check, where the
 * reports are themselves the result.
 */
#include "CommandLine.h"

#include "PdfCommand.h"
#include "RenderCommand.h"
#include "ReplayCommand.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "dom/XMLFileWriter.h"
#include "dom/XMLInput.h"
#include "dom/XMLParser.h"
#include "dom/XMLStringWriter.h"
#include "foundation/OSException.h"
#include "foundation/TextPosition.h"
#include "sources/FileText.h"
#include "sources/MessageFileWriter.h"
#include "sources/MessageParser.h"
#include "sources/ReplacingFile.h"
#include "style/CompositeStylesheet.h"
#include "style/StyleScriptable.h"
#include "system/ReceivedMessage.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Line breaks shown as \n keep each report on one line.
std::string OneLine(string_slice text)
{
	std::string line;
	for (char c : text) {
		if (c == '\n')
			line += "\\n";
		else if (c == '\r')
			line += "\\r";
		else
			line += c;
	}
	return line;
}

// "FILE:LINE:COLUMN: Invalid XML, somewhere near:..." on one line.
void ReportInvalidXML(FILE* to, const char* path, const InvalidXMLException& e)
{
	TextPosition at = e.Position();
	fprintf(to, "%s:%d:%d: %s\n", path, at.line, at.column, OneLine(e.Message()).c_str());
}

void ReportNotXML(FILE* to, const char* path, const NotXMLException& e)
{
	fprintf(to, "%s: %s\n", path, e.Reason().c_str());
}

// "FILE:LINE:COLUMN: repaired: what", a line for each repair. The repairs
// come in text order: lines are counted on from the one before, as a
// broken file may have very many.
void ReportRepairs(FILE* to, const char* path, string_slice text, const std::vector<XMLRepair>& repairs)
{
	int line = 1;
	const char* lineStart = text.begin();
	const char* counted = text.begin();
	for (const XMLRepair& repair : repairs) {
		for (; counted < repair.Location(); ++counted) {
			if (*counted == '\n') {
				++line;
				lineStart = counted + 1;
			}
		}
		// Only the column is taken from this: the slice starts at the current line, so its line
		// number would not be the file's.
		TextPosition at = TextPosition::Of(string_slice(lineStart, text.end()), repair.Location());
		fprintf(to, "%s:%d:%d: repaired: %s\n", path, line, at.column, repair.Description().c_str());
	}
}

void ReportOSError(FILE* to, const char* path, const OSException& e)
{
	fprintf(to, "%s: %s\n", path, OneLine(e.Text()).c_str());
}

// A conversion printed to standard output succeeds only if all of it got there.
int FinishOutput(FILE* out, FILE* err, const char* in)
{
	// The flush forces out what is still buffered, and ferror also catches a write that failed
	// earlier, which a later flush need not report.
	if (fflush(out) != 0 || ferror(out)) {
		fprintf(err, "%s: Couldn't write the output.\n", in);
		return 1;
	}
	return 0;
}

}  // namespace

int CommandLine::Run()
{
	// argc counts the program name too, so "--check a.xml" makes 3 and the files start at index 2.
	// Modes with a fixed number of arguments test for equality, so one too many ends in Usage.
	if (argc >= 3 && strcmp(argv[1], "--check") == 0)
		return Check(2);
	if (argc == 4 && strcmp(argv[1], "--resave") == 0)
		return Resave(argv[2], argv[3]);
	if (argc == 3 && strcmp(argv[1], "--message-to-xml") == 0)
		return MessageToXML(argv[2]);
	if (argc == 3 && strcmp(argv[1], "--xml-to-message") == 0)
		return XMLToMessage(argv[2]);
	if (argc == 3 && strcmp(argv[1], "--eval") == 0)
		return Eval(argv[2]);
	if (argc == 5 && strcmp(argv[1], "--style") == 0)
		return Style(argv[2], argv[3], argv[4]);
	// This mode and --pdf are handed whatever follows the mode name, even nothing, so they are
	// chosen without their file.
	if (argc >= 2 && strcmp(argv[1], "--render") == 0)
		return RenderCommand(argc - 2, argv + 2, out, err).Run();
	if (argc >= 2 && strcmp(argv[1], "--pdf") == 0)
		return PdfCommand(argc - 2, argv + 2, out, err).Run();
	if (argc >= 3 && strcmp(argv[1], "--replay") == 0)
		return ReplayCommand(argc - 2, argv + 2, out, err).Run();
	return Usage();
}

int CommandLine::Usage()
{
	fprintf(err, "usage: tarnwick --check FILE...\n"
	             "       tarnwick --resave IN OUT|-\n"
	             "       tarnwick --message-to-xml FILE\n"
	             "       tarnwick --xml-to-message FILE\n"
	             "       tarnwick --eval EXPRESSION\n"
	             "       tarnwick --style ROOT ELEMENT PROPERTY\n"
	             "       tarnwick --render FILE --out PNG [--width W] [--height H] [--scroll Y]\n"
	             "       tarnwick --pdf FILE --out PDF [--paper a4|letter]\n"
	             "       tarnwick --replay SCRIPT [FILE...]\n");
	return 2;
}

int CommandLine::Check(int first)
{
	// Goes from 0 to 1 and not back: one bad file marks the whole run, and the files after it are
	// still checked.
	int status = 0;
	for (int i = first; i < argc; ++i) {
		const char* path = argv[i];
		// The exception points into the file's text: keep it past the catch.
		std::unique_ptr<FileText> file;
		// Declared after the file whose text it is built from, so it is destroyed first.
		std::unique_ptr<XMLInput> input;
		try {
			file = std::make_unique<FileText>(path);
			input = std::make_unique<XMLInput>(file->Text());
			XMLParser parser(input->Text());
			// The tree is not used further; parsing is done for the errors and repairs it brings
			// to light.
			std::unique_ptr<Document> document(parser.Parse());
			// A file that reads only once repaired is not well-formed.
			if (parser.Repairs().empty())
				fprintf(out, "%s: ok\n", path);
			else {
				ReportRepairs(out, path, input->Text(), parser.Repairs());
				status = 1;
			}
		}
		catch (const InvalidXMLException& e) {
			ReportInvalidXML(out, path, e);
			status = 1;
		}
		catch (const NotXMLException& e) {
			ReportNotXML(out, path, e);
			status = 1;
		}
		catch (const OSException& e) {
			ReportOSError(out, path, e);
			status = 1;
		}
	}
	return status;
}

int CommandLine::Resave(const char* in, const char* outPath)
{
	// The exception points into the file's bytes: keep them past the catch.
	std::unique_ptr<FileText> file;
	std::unique_ptr<XMLInput> input;
	std::unique_ptr<Document> document;
	try {
		file = std::make_unique<FileText>(in);
		input = std::make_unique<XMLInput>(file->Text());
		XMLParser parser(input->Text());
		// Parse hands over a tree that the caller must delete. It happens before the output is
		// touched, so a file that can't be parsed leaves the target alone.
		document.reset(parser.Parse());
		// Asked to write it, so it is written: in its repaired form, saying so.
		ReportRepairs(err, in, input->Text(), parser.Repairs());
	}
	catch (const InvalidXMLException& e) {
		ReportInvalidXML(err, in, e);
		return 1;
	}
	catch (const NotXMLException& e) {
		ReportNotXML(err, in, e);
		return 1;
	}
	catch (const OSException& e) {
		ReportOSError(err, in, e);
		return 1;
	}
	// Standard output can't be replaced as a whole the way a named file is, so it is written
	// directly and checked afterwards.
	if (strcmp(outPath, "-") == 0) {
		XMLFileWriter(document.get(), out, input->Encoding()).Write();
		return FinishOutput(out, err, in);
	}
	try {
		ReplacingFile target(outPath);
		XMLFileWriter(document.get(), target.Stream(), input->Encoding()).Write();
		// Reached only when writing threw nothing; an exception on the way skips the commit.
		target.Commit();
		return 0;
	}
	catch (const OSException& e) {
		// The input has been read by now, so the report names the output path.
		ReportOSError(err, outPath, e);
	}
	return 1;
}

int CommandLine::MessageToXML(const char* in)
{
	try {
		FileText file(in);
		Document document;
		string_slice readable = file.Text();
		// When decoding succeeds, readable points into this string, so it has to stay alive and
		// unchanged until the parser is done.
		std::string decoded;
		if (ReceivedMessage::Decode(readable, &decoded))
			readable = string_slice(decoded.data(), (unsigned int) decoded.size());
		MessageParser(readable, &document).Parse();
		// The XML is gathered in memory first, so an exception while reading or parsing leaves out
		// untouched. FinishOutput catches a short fwrite.
		XMLStringWriter writer(&document);
		writer.Write();
		String xml = writer.GetString();
		fwrite(xml.data(), 1, xml.length(), out);
	}
	catch (const OSException& e) {
		ReportOSError(err, in, e);
		return 1;
	}
	return FinishOutput(out, err, in);
}

int CommandLine::XMLToMessage(const char* in)
{
	std::unique_ptr<FileText> file;
	std::unique_ptr<XMLInput> input;
	try {
		file = std::make_unique<FileText>(in);
		input = std::make_unique<XMLInput>(file->Text());
		std::unique_ptr<Document> document(XMLParser(input->Text()).Parse());
		Element* root = document->DocumentElement();
		// The null test comes first, as a document may have no element. A wrong root is refused
		// before anything is written.
		if (!root || root->TagName() != "message") {
			fprintf(err, "%s: Not a message: the document element must be \"message\".\n", in);
			return 1;
		}
		MessageFileWriter(out, document.get()).Write();
	}
	catch (const InvalidXMLException& e) {
		ReportInvalidXML(err, in, e);
		return 1;
	}
	catch (const NotXMLException& e) {
		ReportNotXML(err, in, e);
		return 1;
	}
	catch (const OSException& e) {
		ReportOSError(err, in, e);
		return 1;
	}
	return FinishOutput(out, err, in);
}

int CommandLine::Eval(const char* expression)
{
	// A bare StyleScriptable, tied to no document or window, evaluates the expression.
	StyleScriptable plain;
	String result = plain.Eval(expression);
	// The length is passed along, so the data needs no null byte at its end.
	fprintf(out, "%.*s\n", (int) result.length(), result.data());
	return 0;
}

int CommandLine::Style(const char* root, const char* element, const char* property)
{
	CompositeStylesheet stylesheet(root);
	// The lookup takes the property before the element, the reverse of the order on the command
	// line.
	String value = stylesheet.PropertyForElement(property, element);
	fprintf(out, "%.*s\n", (int) value.length(), value.data());
	return 0;
}
