#include "XMLStringWriter.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void XMLStringWriter::Write()
{
	output = "";
	XMLWriter::Write();
}

String XMLStringWriter::GetString() const
{
	if (output.length() == 0)
		return String();
	String result{string_slice(output)};
	result.detach();
	return result;
}
