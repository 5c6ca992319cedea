'use strict';
// Parts of the browser build that this branch does not have yet. A test that needs one of them
// is skipped with the part's name as its reason, so the run stays green and says what it did not
// try; when a part lands, delete its line here and its tests run.
const pending = {
};

// The `skip` option of node:test for a test that needs these parts: false when all are here.
function needs(...parts) {
    const missing = parts.filter((p) => pending[p]);
    return missing.length ? `pending: ${missing.map((p) => pending[p]).join('; ')}` : false;
}

module.exports = { pending, needs };
