#pragma once

#include "Action.h"

class Document;
class Text;

// Holds a new empty text until another action of the same composite puts
// it into the document; it owns the text while not done.
class NewTextAction : public Action {
public:
	explicit NewTextAction(Document* document);
	~NewTextAction() override;

	Text* GetText() const { return text; }

private:
	Text* text;
};
