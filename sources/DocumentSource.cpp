#include "DocumentSource.h"

#include "XMLFileSource.h"
#include "dom/XMLFileWriter.h"
#include "foundation/OSException.h"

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
                           const std::function<bool()>& stop)
{
	char* bytes = nullptr;
	size_t size = 0;
	FILE* stream = open_memstream(&bytes, &size);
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
		free(bytes);
		throw;
	}
	bool failed = ferror(stream) != 0;
	fclose(stream);
	if (!stopped && !failed)
		xml->assign(bytes, size);
	free(bytes);
	if (failed)
		throw OSException("Couldn't make a copy of the document.", ENOMEM);
	return !stopped;
}

std::string DocumentSource::SuggestedFileName()
{
	string_slice title = GetWindowTitle();
	return std::string(title.begin(), title.length());
}
