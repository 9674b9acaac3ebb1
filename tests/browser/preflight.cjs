// Loaded with --require before the test runner starts: without Chromium or
// the installed packages the test cannot run, and CTest must show it as
// skipped (exit code 77), never as passed.
const fs = require('node:fs');
const path = require('node:path');

const chromium = '/usr/bin/chromium';
const missing = [];
try {
    fs.accessSync(chromium, fs.constants.X_OK);
} catch {
    missing.push(`${chromium} (apt-get install chromium)`);
}
if (!fs.existsSync(path.join(__dirname, 'node_modules', 'playwright-core', 'package.json')))
    missing.push(`${path.join(__dirname, 'node_modules')} (npm ci in ${__dirname})`);

if (missing.length > 0) {
    console.log(`SKIPPED: the browser test needs ${missing.join(' and ')}; run tests/browser/setup.sh`);
    process.exit(77);
}
