// Display names of netlist names, their prefix kind, and the split of a file name at its extension.
#ifndef TAVO_RESOURCE_FORMAT_H
#define TAVO_RESOURCE_FORMAT_H

// name with every "_var_" and then every "_node_" blanked together with the
// character before it, then compacted ("i_node_Vout" gives "Vout"). Only the
// first 511 characters of a longer name are read. In a static buffer that the
// next call overwrites.
char* remove_prefix(const char* name);

// "node" when name has "_node_" from its second character on and at least one
// character after it, else "var" for "_var_" in the same way, else "".
const char* get_prefix(const char* name);

// Ends name at its last dot that is not its first character and copies what
// followed the dot into extension (at most extension_size - 1 characters; a
// longer extension is cut); extension is empty when there is no such dot.
// Returns name.
char* split_name(char* name, char* extension, int extension_size);

#endif
