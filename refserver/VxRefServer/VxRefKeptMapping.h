// VxRefKeptMappingVfs: the readers' way to the database file, SQLite's own ("unix") with one change.
// A reader that maps the file (PRAGMA mmap_size) drops its whole page cache when another connection
// committed since its last read transaction, and SQLite then also unmaps the file, maps it again and
// faults in every page the next read touches; beside a few thousand writes a second that is nearly
// every read, and unmapping a file that 64 threads use costs every processor of the server. Through
// this VFS a reader keeps its mapping as long as the file keeps its size: the pages stay where they
// are, and the next read finds them without a system call. (Checkpoints write the file through the
// same page cache of the system that the mapping shows, so what a reader sees through it is what a
// read would give.) When the file's size changed (it grows in large steps), the mapping is made anew.
#pragma once

// The name of the VFS for sqlite3_open_v2, registered at the first call (not as the default).
const char* VxRefKeptMappingVfs();
