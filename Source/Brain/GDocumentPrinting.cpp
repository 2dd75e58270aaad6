// Printing the document: the page, the print options, a table's data and a
// graph. They come with printing; until then the commands do nothing.
#include "GDocument.h"

void GDocument::OnFilePrint(bool) {}

void GDocument::OnFilePrintOptions() {}

void GDocument::OnFilePrintTableData() {}

void GDocument::OnFilePrintGraph() {}
