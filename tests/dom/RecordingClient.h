/*
 * Hears the change notifications of a node and keeps them as text for a test to compare.
 */
#pragma once

#include "dom/DOMChangeClient.h"
#include "dom/Node.h"

#include <string>
#include <vector>

// Writes each notification it hears as one line, tagged with its own name.
class RecordingClient : public DOMChangeClient {
public:
	RecordingClient(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

	void ChildInsertedBefore(Node* newChild, Node* refChild) override;
	void ChildReplaced(Node* newChild, Node* oldChild) override;
	void ChildRemoved(Node* oldChild) override;
	void NodeDying() override;
	void DataInserted(unsigned long offset, String data) override;
	void DataDeleted(unsigned long offset, unsigned long count) override;
	void DataSet(String data) override;
	void AttributeSet(Attr* attr) override;

private:
	void Say(const std::string& what) { log.push_back(name + " " + what); }
	static std::string Describe(Node* node);

	std::string name;
	// Borrowed, so the vector must outlive the client. Clients given the same vector write into
	// one sequence, which shows who heard what first, as each line begins with its client's name.
	std::vector<std::string>& log;
};
