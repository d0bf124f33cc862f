#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The first line of average.js, so that it runs as a command of its own.
