#pragma once

class Node;

// True when two trees hold the same nodes with the same names and data, in
// the same order, as far as the written text can tell: texts that end up
// side by side count as one, and so do CDATA sections side by side (the
// writer splits one that holds "]]>"), kept document type declarations
// count where they stand, white space that ends a document is not read
// back, and an empty text (which writes nothing; edits leave them) is
// passed over.
bool SameTree(Node* a, Node* b);
