// The flush of every output stream at the end of a run of the packet tools.
#ifndef TAVO_FRAME_TOOL_FLUSH_H
#define TAVO_FRAME_TOOL_FLUSH_H

// Writes out what the tools buffered before the next packets start; a stream
// that cannot be flushed ends the run under "(I/O manager for tools)".
void flush_tool_streams();

#endif
