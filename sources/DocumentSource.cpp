#include "DocumentSource.h"

#include "XMLFileSource.h"
#include "dom/XMLFileWriter.h"
#include "foundation/OSException.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include "foundation/qstring.h"
#include "system/System.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DocumentSource* DocumentSource::MakeMenuDocSource()
{
	qstring path(System::AppDirectory());
	path += "Aux-Docs/window-menu";
	return new XMLFileSource(path, false);
}

void DocumentSource::AttachedToDirector(DisplayDirector* director)
{
}

bool DocumentSource::IsNewDocument()
{
	return false;
}

bool DocumentSource::IsReadOnly()
{
	return false;
}

String DocumentSource::DocumentPath()
{
	return String();
}

bool DocumentSource::CanCloseOnSpacebar()
{
	return false;
}

String DocumentSource::FunctionCall(String function, String args, StyleScriptable* context)
{
	if (function == "actionAllowed")
		return String();
	return StyleScriptable::FunctionCall(function, args, context);
}

bool DocumentSource::IsNewMessage()
{
	return false;
}

bool DocumentSource::IsSent()
{
	return false;
}

namespace {

// Gives up between two pieces once asked to.
class StoppableWriter : public XMLFileWriter {
public:
	struct Stopped {};
	StoppableWriter(Document* document, FILE* file, const TextEncoding& encoding, const std::function<bool()>& stop)
		: XMLFileWriter(document, file, encoding), stop(stop)
	{
	}
	void Write() override { XMLFileWriter::Write(); }
	void Write(string_slice bytes) override
	{
		XMLFileWriter::Write(bytes);
		if (stop && ++pieces % piecesBetweenAsks == 0 && stop())
			throw Stopped();
	}

private:
	// A few microseconds of writing.
	static constexpr unsigned piecesBetweenAsks = 256;
	const std::function<bool()>& stop;
	unsigned pieces = 0;
};

}  // namespace

bool DocumentSource::RecoveryXML(std::string* xml, const std::function<bool()>& stop)
{
	return XMLOf(GetDocument(), TextEncoding(), xml, stop);
}

bool DocumentSource::SaveAs(const std::string&)
{
	return false;
}

bool DocumentSource::XMLOf(Document* document, const TextEncoding& encoding, std::string* xml,
                           const std::function<bool()>& stop, size_t expectedSize)
{
	// The bytes go straight into a string kept on this thread, with room
	// for the expected size or the last copy made here, whichever is more:
	// while a key may be waiting, neither growing it nor handing it over
	// copies megabytes, and a copy given up keeps it for the next rather
	// than freeing megabytes (the copy handed over is freed by the
	// autosaver's thread).
	thread_local size_t lastSize = 0;
	thread_local std::string bytes;
	bytes.clear();
	size_t room = std::max(lastSize, expectedSize);
	bytes.reserve(room + room / 8 + 4096);
	cookie_io_functions_t io = {};
	io.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
		static_cast<std::string*>(cookie)->append(data, size);
		return (ssize_t) size;
	};
	// Only the writer's rewind to the start, before anything is written.
	io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
		if (*offset != 0 || whence != SEEK_SET)
			return -1;
		static_cast<std::string*>(cookie)->clear();
		return 0;
	};
	FILE* stream = fopencookie(&bytes, "w", io);
	if (!stream)
		throw OSException("Couldn't make a copy of the document.", errno);
	bool stopped = false;
	try {
		StoppableWriter(document, stream, encoding, stop).Write();
	}
	catch (const StoppableWriter::Stopped&) {
		stopped = true;
	}
	catch (...) {
		fclose(stream);
		throw;
	}
	bool failed = fflush(stream) != 0 || ferror(stream) != 0;
	fclose(stream);
	if (failed)
		throw OSException("Couldn't make a copy of the document.", ENOMEM);
	if (stopped)
		return false;
	lastSize = bytes.size();
	*xml = std::move(bytes);
	bytes = std::string();
	return true;
}

std::string DocumentSource::SuggestedFileName()
{
	string_slice title = GetWindowTitle();
	return std::string(title.begin(), title.length());
}
