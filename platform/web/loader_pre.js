// SPDX-License-Identifier: MIT
// Put inside the generated loader, before its own code. The loader would
// fetch its embedded binary from a data: address, a request the page's
// policy refuses (and a second copy of the bytes); with no fetch in its
// scope it decodes the embedded binary itself, at once.
var fetch;  // eslint-disable-line no-unused-vars
