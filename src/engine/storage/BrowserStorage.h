#pragma once
// The browser build keeps the data folder in IndexedDB: the page mounts it before the game starts
// (web/shell.html) and this writes it back. Elsewhere the files are already on disk and these
// do nothing.

namespace sky {

// Asks for the data folder's changes to reach IndexedDB now. Called after every completed save;
// returns at once (the write-back is asynchronous, and requests made while one runs are merged
// into one more write-back after it). Any thread.
void PersistBrowserStorage();

}  // namespace sky
