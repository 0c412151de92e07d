#pragma once

// A refusal of a DOM operation; the DOM changes nothing before raising it.
class DOMException {
public:
	enum : unsigned short {
		IndexSizeErr = 1,
		DOMStringSizeErr = 2,
		HierarchyRequestErr = 3,
		WrongDocumentErr = 4,
		InvalidCharacterErr = 5,
		NoDataAllowedErr = 6,
		NoModificationAllowedErr = 7,
		NotFoundErr = 8,
		NotSupportedErr = 9,
		InuseAttributeErr = 10,
	};

	explicit DOMException(unsigned short code) : code(code) {}

	unsigned short Code() const { return code; }
	const char* Name() const;

private:
	unsigned short code;
};
