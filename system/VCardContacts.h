#pragma once

#include <string>

// The user's address book as vCard files ("*.vcf", one or more cards each)
// in a folder and its subfolders, as address-book programs keep them.
class VCardContacts {
public:
	// $XDG_DATA_HOME/contacts/ (default ~/.local/share/contacts/).
	static std::string DefaultFolder();

	explicit VCardContacts(std::string folder);

	// The e-mail address of the card whose NICKNAME is the nickname,
	// ignoring case: its preferred EMAIL, else its first; empty when no
	// card has it.
	std::string EmailForNickname(const std::string& nickname) const;
	// The same within the text of one file.
	static std::string EmailInCards(const std::string& text, const std::string& nickname);

private:
	std::string folder;
};
