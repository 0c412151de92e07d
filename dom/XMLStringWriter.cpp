#include "XMLStringWriter.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void XMLStringWriter::Write()
{
	output = "";
	XMLWriter::Write();
}

void XMLStringWriter::Append(string_slice bytes)
{
	// A whole document arrives in very many small pieces.
	output.makeRoom(bytes.length());
	output += bytes;
}

String XMLStringWriter::GetString() const
{
	if (output.length() == 0)
		return String();
	String result{string_slice(output)};
	result.detach();
	return result;
}
