/*
 * Prints one document into a PDF file from the command line. Run reads the arguments, compares the
 * estimated memory with what is available, makes sure a platform is installed, and then opens the
 * document and lets the platform write it through a callback into a replacing file. The result is
 * an exit status: 0 when the PDF is in place, 1 when the work failed, 2 when the arguments can't
 * be used. Failures are reported on the error stream.
 */
#include "PdfCommand.h"

#include "DocumentPrinter.h"
#include "ExitKeeper.h"
#include "MemoryEstimate.h"
#include "PaperSize.h"
#include "Platform.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "foundation/InternalException.h"
#include "foundation/OSException.h"
#include "platform/PlatformChoice.h"
#include "dom/Document.h"
#include "sources/DocumentSource.h"
#include "sources/FileText.h"
#include "sources/MessageParser.h"
#include "sources/MessageFileSource.h"
#include "sources/ReplacingFile.h"
#include "sources/XMLFileSource.h"
#include "system/AvailableMemory.h"
#include "system/ReceivedMessage.h"
#include "system/System.h"

#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Keeps a report on one line by turning each newline into a space.
std::string OneLine(string_slice text)
{
	std::string line;
	for (char c : text)
		line += c == '\n' ? ' ' : c;
	return line;
}

// The name the document's window has: its file's name.
std::string FileName(const char* path)
{
	const char* slash = strrchr(path, '/');
	return slash ? slash + 1 : path;
}

// Compares device and inode, so two paths that reach one file through links count as the same. If
// either can't be examined, such as an output that does not exist yet, the answer is false.
bool SameFile(const char* one, const char* other)
{
	struct stat a, b;
	return stat(one, &a) == 0 && stat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The texts a received message's tree borrows.
struct MessageText {
	std::unique_ptr<FileText> file;
	std::string decoded;
};

// The document as its window shows it. A received message is read as its
// window reads it, but not marked read: printing it leaves its file as it
// was.
std::unique_ptr<DocumentSource> OpenSource(const char* path, MessageText* message)
{
	String type = System::GetFileMimeType(string_slice(path));
	if (type != "text/x-email" && type != "text/x-news" && type != "message/news")
		return std::make_unique<XMLFileSource>(string_slice(path), false);
	message->file = std::make_unique<FileText>(path);
	// The slice owns no text. It points into the file's text or, after decoding, into the decoded
	// copy, and both live in the caller's struct because the tree goes on borrowing from them
	// after this function returns.
	string_slice readable = message->file->Text();
	if (ReceivedMessage::Decode(readable, &message->decoded))
		readable = string_slice(message->decoded.data(), (unsigned int) message->decoded.size());
	auto document = std::make_unique<Document>();
	MessageParser(readable, document.get()).Parse();
	return std::make_unique<MessageFileSource>(document.release(), false);
}

}  // namespace

int PdfCommand::Run()
{
	const char* in = nullptr;
	const char* outPath = nullptr;
	const PaperSize* paper = nullptr;
	for (int i = 0; i < argc; ++i) {
		const char* argument = argv[i];
		// Null for the last argument, so an option without its value falls through to the error
		// branch.
		const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
		bool ok = true;
		if (strcmp(argument, "--out") == 0 && value)
			outPath = value;
		else if (strcmp(argument, "--paper") == 0 && value)
			ok = (paper = PaperSize::Named(value)) != nullptr;
		else if (!in && argument[0] != '-') {
			in = argument;
			// Skips the step at the loop's end that passes over an option's value. For "a.xml
			// --out b.pdf", the file takes one step and the option two.
			continue;
		}
		else
			ok = false;
		if (!ok) {
			fprintf(err, "tarnwick --pdf: can't use \"%s%s%s\".\n", argument, value ? " " : "", value ? value : "");
			return 2;
		}
		++i;
	}
	if (!in || !outPath) {
		fprintf(err, "usage: tarnwick --pdf FILE --out PDF [--paper a4|letter]\n");
		return 2;
	}
	if (!paper)
		paper = &PaperSize::FromEnvironment();

	// Checked before the document is opened, so a file that is too large is turned down before its
	// tree is built.
	uint64_t need = MemoryEstimate::ForFile(in);
	if (MemoryEstimate::PassesLimit(need, AvailableMemory::Bytes())) {
		fprintf(err, "%s: Printing it may need about %s of memory, more than there is free.\n", in,
		        MemoryEstimate::SizeText(need).c_str());
		return 1;
	}

	// Printing needs no display: without a window system, use the headless one.
	if (!Platform::IsInstalled())
		PlatformChoice::Install(true, &argc, &argv);
	// The path the handlers below put before their message. It is switched to the output around
	// opening and committing that file, and back to the input while the document is laid out and
	// written.
	const char* failed = in;
	try {
		MessageText message;
		std::unique_ptr<DocumentSource> source = OpenSource(in, &message);
		// The printer gets a bare pointer to the source. Declared after it, the printer is
		// destroyed first if an exception leaves this block.
		auto printer = std::make_unique<DocumentPrinter>(source.get(), FileName(in));
		// The trees are left for the process's end when it ends with this.
		auto finish = [&](int status) {
			ExitKeeper::Keep(std::move(printer));
			ExitKeeper::Keep(std::move(source));
			return status;
		};
		// This has to come before the replacing file is opened, as a commit would put the PDF in
		// the document's place.
		if (SameFile(in, outPath)) {
			fprintf(err, "%s: That is the document itself; name another file to print into.\n", outPath);
			return finish(1);
		}
		// Nothing is left under the name unless the whole document got there.
		failed = outPath;
		ReplacingFile file(outPath);
		failed = in;
		std::string error;
		FILE* stream = file.Stream();
		bool written = Platform::Current().WritePDF(
			*printer, *paper,
			[stream](const char* data, size_t length) { return fwrite(data, 1, length, stream) == length; }, &error);
		if (!written) {
			fprintf(err, "%s: %s\n", outPath, error.c_str());
			return finish(1);
		}
		failed = outPath;
		// Reached only after a complete write; the failure path above returns without committing.
		file.Commit();
		return finish(0);
	}
	catch (const InvalidXMLException& e) {
		fprintf(err, "%s: %s\n", failed, OneLine(e.Message()).c_str());
	}
	catch (const NotXMLException& e) {
		fprintf(err, "%s: %s\n", failed, e.Reason().c_str());
	}
	catch (const OSException& e) {
		fprintf(err, "%s: %s\n", failed, OneLine(e.Text()).c_str());
	}
	catch (const InternalException& e) {
		fprintf(err, "%s: %s\n", failed, OneLine(e.Description()).c_str());
	}
	return 1;
}
