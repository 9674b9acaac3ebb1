// Loaded with --require before the test runner starts: without the engine
// named by ZENDRILO_ENGINE or the installed packages the test cannot run,
// and CTest must show it as skipped (exit code 77), never as passed.
const fs = require('node:fs');
const path = require('node:path');

const engine = process.env.ZENDRILO_ENGINE ?? 'chromium';
const needs = {
    chromium: [['/usr/bin/chromium', 'chromium']],
    firefox: [['/usr/bin/firefox-esr', 'firefox-esr']],
    webkit: [['/usr/bin/WebKitWebDriver', 'webkit2gtk-driver'], ['/usr/bin/Xvfb', 'xvfb'], ['/usr/bin/xclip', 'xclip']],
}[engine] ?? [];
const missing = needs
    .filter(([file]) => {
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return false;
        } catch {
            return true;
        }
    })
    .map(([file, pkg]) => `${file} (apt-get install ${pkg})`);
for (const module of ['puppeteer-core', 'selenium-webdriver']) {
    if (!fs.existsSync(path.join(__dirname, 'node_modules', module, 'package.json')))
        missing.push(`${path.join(__dirname, 'node_modules', module)} (npm ci in ${__dirname})`);
}

if (missing.length > 0) {
    console.log(`SKIPPED: the ${engine} browser test needs ${missing.join(' and ')}; run tests/browser/setup.sh`);
    process.exit(77);
}
