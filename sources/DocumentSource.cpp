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

std::string DocumentSource::RecoveryXML()
{
	return XMLOf(GetDocument(), TextEncoding());
}

bool DocumentSource::SaveAs(const std::string&)
{
	return false;
}

std::string DocumentSource::XMLOf(Document* document, const TextEncoding& encoding)
{
	char* bytes = nullptr;
	size_t size = 0;
	FILE* stream = open_memstream(&bytes, &size);
	if (!stream)
		throw OSException("Couldn't make a copy of the document.", errno);
	XMLFileWriter(document, stream, encoding).Write();
	bool failed = ferror(stream) != 0;
	fclose(stream);
	std::string xml = failed ? std::string() : std::string(bytes, size);
	free(bytes);
	if (failed)
		throw OSException("Couldn't make a copy of the document.", ENOMEM);
	return xml;
}
