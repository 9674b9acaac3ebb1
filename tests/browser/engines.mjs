// One way to drive a page in each engine. A session is one visitor's set of
// windows; a page is one of them. Input is real input events of the engine
// (CDP, WebDriver BiDi, WebDriver), so pop-up blockers and user activation
// see what a visitor does.
import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

export const engineNames = ['chromium', 'firefox', 'webkit'];

const executables = {
    chromium: '/usr/bin/chromium',
    firefox: '/usr/bin/firefox-esr',
    webkit: '/usr/bin/WebKitWebDriver',
};
const miniBrowser = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
    .map((dir) => `${dir}/webkit2gtk-4.1/MiniBrowser`).find((file) => existsSync(file));

// What an engine needs that is not there, for a skip message; empty when ready.
export function missingFor(engine) {
    const missing = [];
    if (!existsSync(executables[engine]))
        missing.push(executables[engine]);
    if (engine === 'webkit') {
        if (!miniBrowser)
            missing.push('MiniBrowser (webkit2gtk-driver)');
        if (!process.env.DISPLAY && !existsSync('/usr/bin/Xvfb'))
            missing.push('/usr/bin/Xvfb');
    }
    return missing;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls until fn(arg) in the page gives a true value; polling from here
// keeps working when the page's own timers are stand-ins.
async function waitForFunction(page, fn, arg, { timeout = 15000 } = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
        try {
            const value = await page.evaluate(fn, arg);
            if (value)
                return value;
        } catch (error) {
            last = error;
        }
        if (Date.now() > end)
            throw new Error(`timed out waiting for ${fn}${last ? `: ${last.message}` : ''}`);
        await sleep(50);
    }
}

async function waitFor(condition, what, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
        const value = await condition();
        if (value)
            return value;
        if (Date.now() > end)
            throw new Error(`timed out waiting for ${what}`);
        await sleep(50);
    }
}

const centreOf = (page, selector) => page.evaluate((target) => {
    const element = document.querySelector(target);
    if (!element)
        throw new Error(`no element ${target}`);
    element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const box = element.getBoundingClientRect();
    return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
}, selector);

// What every page offers, on top of the engine's own few primitives.
class PageBase {
    waitForFunction(fn, arg, options) {
        return waitForFunction(this, fn, arg, options);
    }

    async waitForURL(url) {
        // The page's own address: the driver's may lag behind a same-page move.
        await waitFor(() => this.evaluate(() => `${document.readyState} ${location.href}`).then((now) => now === `complete ${url}`, () => false), url);
    }

    box(selector) {
        return this.evaluate((target) => {
            const { x, y, width, height } = document.querySelector(target).getBoundingClientRect();
            return { x, y, width, height };
        }, selector);
    }

    text(selector) {
        return this.evaluate((target) => document.querySelector(target)?.textContent ?? null, selector);
    }

    count(selector) {
        return this.evaluate((target) => document.querySelectorAll(target).length, selector);
    }

    async hover(selector) {
        const { x, y } = await centreOf(this, selector);
        await this.mouseMove(x, y);
    }

    async click(selector, options = {}) {
        const { x, y } = await centreOf(this, selector);
        await this.mouseClick(x, y, options);
    }

    dblclick(selector) {
        return this.click(selector, { count: 2 });
    }

    // Fake timers, where the page was served with them.
    runFor(ms) {
        return this.evaluate((time) => { window.zendriloClock.runFor(time); }, ms);
    }

    fastForward(ms) {
        return this.evaluate((time) => { window.zendriloClock.fastForward(time); }, ms);
    }
}

// ---- Chromium and Firefox, through puppeteer -------------------------------

class PuppeteerPage extends PageBase {
    constructor(page) {
        super();
        this.page = page;
        this.nativeErrors = [];
        page.on('console', (message) => {
            if (message.type() === 'error')
                this.nativeErrors.push(`${page.url()}: console: ${message.text()}`);
        });
        page.on('pageerror', (error) => this.nativeErrors.push(`${page.url()}: ${error.message ?? error}`));
    }

    async goto(url) {
        await this.page.goto(url, { waitUntil: 'load' });
    }

    async url() {
        return this.page.url();
    }

    // A page that just loaded anew may not have its script context here yet.
    async evaluate(fn, arg) {
        for (let tries = 0; ; ++tries) {
            try {
                return await this.page.evaluate(fn, arg);
            } catch (error) {
                if (tries >= 100 || !/context was destroyed|Cannot find context/.test(error.message))
                    throw error;
                await sleep(50);
            }
        }
    }

    mouseMove(x, y, steps = 1) {
        return this.page.mouse.move(x, y, { steps });
    }

    mouseDown(button = 'left') {
        return this.page.mouse.down({ button });
    }

    mouseUp(button = 'left') {
        return this.page.mouse.up({ button });
    }

    async mouseClick(x, y, { button = 'left', count = 1 } = {}) {
        await this.page.mouse.move(x, y);
        await this.page.mouse.click(x, y, { button, count });
    }

    // 'Tab', 'Enter', 'Space', 'Escape', or 'Control+A'.
    async press(keys) {
        const names = keys.split('+').map((key) => (key.length === 1 ? key.toLowerCase() : key));
        const key = names.pop();
        for (const modifier of names)
            await this.page.keyboard.down(modifier);
        await this.page.keyboard.press(key);
        for (const modifier of names.reverse())
            await this.page.keyboard.up(modifier);
    }

    isClosed() {
        return this.page.isClosed();
    }

    close() {
        return this.page.close();
    }
}

class PuppeteerSession {
    constructor(engine, context) {
        this.engine = engine;
        this.context = context;
        this.pagesSeen = new Map();
    }

    wrap(page) {
        if (!this.pagesSeen.has(page))
            this.pagesSeen.set(page, new PuppeteerPage(page));
        return this.pagesSeen.get(page);
    }

    async newPage() {
        return this.wrap(await this.context.newPage());
    }

    async openPages() {
        return (await this.context.pages()).filter((page) => !page.isClosed());
    }

    async pageCount() {
        return (await this.openPages()).length;
    }

    // Runs action() and gives the window that it opened, loaded.
    async popupFrom(action) {
        const before = new Set(await this.openPages());
        await action();
        const page = await waitFor(async () => (await this.openPages()).find((candidate) => !before.has(candidate)), 'a pop-up');
        const popup = this.wrap(page);
        await popup.waitForFunction(() => document.readyState === 'complete' && location.href !== 'about:blank');
        return popup;
    }

    async clipboardText(page) {
        return page.evaluate(() => navigator.clipboard.readText());
    }

    nativeErrors() {
        return [...this.pagesSeen.values()].flatMap((page) => page.nativeErrors);
    }

    close() {
        return this.context.close();
    }
}

async function launchPuppeteer(engine, { reducedMotion, ports }) {
    const { default: puppeteer } = await import('puppeteer-core');
    if (engine === 'chromium') {
        return puppeteer.launch({
            executablePath: executables.chromium,
            headless: true,
            pipe: true,
            defaultViewport: null,
            // Keeps Chromium's own pop-up blocker on.
            ignoreDefaultArgs: ['--disable-popup-blocking'],
            args: [
                '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--window-size=1280,800',
                // Going back loads the page again, as for a page that cannot be kept.
                '--disable-features=BackForwardCache',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                // Names never resolve, so nothing leaves this machine.
                '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE 127.0.0.2',
                ...(reducedMotion ? ['--force-prefers-reduced-motion'] : []),
            ],
        });
    }
    return puppeteer.launch({
        browser: 'firefox',
        executablePath: executables.firefox,
        headless: true,
        defaultViewport: null,
        args: ['--width=1280', '--height=800', `--remote-debugging-port=${ports.next()}`],
        extraPrefsFirefox: {
            // Puts Firefox's pop-up blocker back.
            'dom.disable_open_during_load': true,
            // Lets the page read the clipboard without the paste prompt.
            'dom.events.testing.asyncClipboard': true,
            'browser.sessionhistory.max_total_viewers': 0,
            ...(reducedMotion ? { 'ui.prefersReducedMotion': 1 } : {}),
        },
    });
}

class PuppeteerEngine {
    constructor(name, browser) {
        this.name = name;
        this.browser = browser;
    }

    async newSession({ clipboardFor } = {}) {
        const context = await this.browser.createBrowserContext();
        if (clipboardFor && this.name === 'chromium')
            await context.overridePermissions(clipboardFor, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        return new PuppeteerSession(this.name, context);
    }

    close() {
        return this.browser.close();
    }
}

// ---- WebKitGTK's MiniBrowser, through WebKitWebDriver ----------------------

// A WebDriver command that never answers fails the test instead of the run.
function withTimeout(promise, what, ms = 90000) {
    let timer;
    return Promise.race([
        promise,
        new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`WebKitWebDriver did not finish ${what}`)), ms); }),
    ]).finally(() => clearTimeout(timer));
}

class WebDriverPage extends PageBase {
    constructor(session, handle) {
        super();
        this.session = session;
        this.handle = handle;
    }

    get driver() {
        return this.session.driver;
    }

    async focus() {
        if (this.session.current !== this.handle) {
            await this.driver.switchTo().window(this.handle);
            this.session.current = this.handle;
        }
    }

    async goto(url) {
        await this.focus();
        await this.driver.get(url);
    }

    async url() {
        await this.focus();
        return this.driver.getCurrentUrl();
    }

    // WebDriver turns undefined into null; the wrapper keeps them apart.
    async evaluate(fn, arg) {
        await this.focus();
        const result = await withTimeout(this.driver.executeScript(
            `return Promise.resolve((${fn})(arguments[0])).then((value) => value === undefined ? { undefined: true } : { value });`,
            arg), 'a script');
        return result.undefined ? undefined : result.value;
    }

    async perform(build) {
        await this.focus();
        const actions = this.driver.actions({ async: true });
        build(actions, this.session.webdriver);
        await withTimeout(actions.perform(), 'input');
    }

    mouseMove(x, y, steps = 1) {
        return this.perform((actions, { Origin }) => {
            for (let step = 1; step <= steps; ++step) {
                const from = this.pointer ?? { x, y };
                actions.move({ x: Math.round(from.x + (x - from.x) * step / steps), y: Math.round(from.y + (y - from.y) * step / steps), origin: Origin.VIEWPORT, duration: 0 });
            }
            this.pointer = { x, y };
        });
    }

    mouseDown(button = 'left') {
        return this.perform((actions, { Button }) => actions.press(Button[button.toUpperCase()]));
    }

    mouseUp(button = 'left') {
        return this.perform((actions, { Button }) => actions.release(Button[button.toUpperCase()]));
    }

    mouseClick(x, y, { button = 'left', count = 1 } = {}) {
        return this.perform((actions, { Origin, Button }) => {
            actions.move({ x, y, origin: Origin.VIEWPORT, duration: 0 });
            this.pointer = { x, y };
            for (let click = 0; click < count; ++click)
                actions.press(Button[button.toUpperCase()]).release(Button[button.toUpperCase()]);
        });
    }

    press(keys) {
        return this.perform((actions, { Key }) => {
            const names = keys.split('+');
            const key = names.pop();
            const code = (name) => ({
                Tab: Key.TAB, Enter: Key.ENTER, Space: ' ', Escape: Key.ESCAPE,
                Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT,
            })[name] ?? name.toLowerCase();
            for (const modifier of names)
                actions.keyDown(code(modifier));
            actions.keyDown(code(key)).keyUp(code(key));
            for (const modifier of names.reverse())
                actions.keyUp(code(modifier));
        });
    }

    async isClosed() {
        return !(await this.driver.getAllWindowHandles()).includes(this.handle);
    }

    async close() {
        if (await this.isClosed())
            return;
        await this.focus();
        await this.driver.close();
        this.session.current = undefined;
    }
}

// All tests share one MiniBrowser; a session starts in a window of its own
// (so with no history) and closes every other window.
class WebDriverSession {
    constructor(engine, main) {
        this.engine = engine;
        this.driver = engine.driver;
        this.webdriver = engine.webdriver;
        this.main = main;
        this.current = undefined;
    }

    static async start(engine) {
        const { driver } = engine;
        const old = await driver.getAllWindowHandles();
        // The window the driver is on may have closed itself.
        await driver.switchTo().window(old[0]);
        await driver.switchTo().newWindow('window');
        const main = await driver.getWindowHandle();
        for (const handle of old) {
            await driver.switchTo().window(handle);
            await driver.close();
        }
        await driver.switchTo().window(main);
        const session = new WebDriverSession(engine, main);
        session.current = main;
        session.mainPage = new WebDriverPage(session, main);
        return session;
    }

    async newPage() {
        return this.mainPage;
    }

    async pageCount() {
        return (await this.driver.getAllWindowHandles()).length;
    }

    async popupFrom(action) {
        const before = new Set(await this.driver.getAllWindowHandles());
        await action();
        const handle = await waitFor(async () => (await this.driver.getAllWindowHandles()).find((candidate) => !before.has(candidate)), 'a pop-up');
        const popup = new WebDriverPage(this, handle);
        await popup.waitForFunction(() => document.readyState === 'complete' && location.href !== 'about:blank');
        return popup;
    }

    // MiniBrowser's clipboard is the X display's.
    async clipboardText() {
        const { stdout } = await promisify(execFile)('xclip', ['-o', '-selection', 'clipboard'], { env: { ...process.env, DISPLAY: this.engine.display } });
        return stdout;
    }

    nativeErrors() {
        return [];
    }

    async close() {
        // The next session closes this one's windows.
    }
}

async function freePort(ports) {
    const wanted = ports.next();
    return new Promise((resolve, reject) => {
        const probe = net.createServer();
        probe.once('error', reject);
        probe.listen(wanted, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

// Xvfb on the display named by ZENDRILO_XVFB_DISPLAY, or on a free one;
// one for all the engines that run at a time.
let xvfbStarted;
let xvfbUsers = 0;
function startXvfb() {
    ++xvfbUsers;
    xvfbStarted ??= startXvfbOnce();
    return xvfbStarted;
}

async function stopXvfb() {
    if (--xvfbUsers === 0) {
        (await xvfbStarted).stop();
        xvfbStarted = undefined;
    }
}

async function startXvfbOnce() {
    const fixed = process.env.ZENDRILO_XVFB_DISPLAY;
    const args = ['-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'];
    const xvfb = spawn('Xvfb', fixed ? [fixed, ...args] : ['-displayfd', '3', ...args], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const display = await new Promise((resolve, reject) => {
        xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
        if (fixed) {
            waitFor(() => existsSync(`/tmp/.X11-unix/X${fixed.slice(1)}`), 'Xvfb').then(() => resolve(fixed), reject);
            return;
        }
        let out = '';
        xvfb.stdio[3].on('data', (chunk) => {
            out += chunk;
            if (out.includes('\n'))
                resolve(`:${out.trim()}`);
        });
    });
    return { display, stop: () => xvfb.kill() };
}

class WebDriverEngine {
    constructor(name) {
        this.name = name;
    }

    static async launch({ reducedMotion, ports }) {
        const engine = new WebDriverEngine('webkit');
        engine.webdriver = await import('selenium-webdriver');
        engine.ownsXvfb = !process.env.DISPLAY;
        engine.display = process.env.DISPLAY || (await startXvfb()).display;
        engine.home = mkdtempSync(path.join(os.tmpdir(), 'zendrilo-webkit-'));
        if (reducedMotion) {
            // GTK's "no animations" is what WebKitGTK reports as reduced motion.
            mkdirSync(path.join(engine.home, 'gtk-3.0'), { recursive: true });
            writeFileSync(path.join(engine.home, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=false\n');
        }
        const port = await freePort(ports);
        engine.process = spawn(executables.webkit, [`--port=${port}`], {
            env: {
                ...process.env, DISPLAY: engine.display, XDG_CONFIG_HOME: engine.home, XDG_CACHE_HOME: engine.home, XDG_DATA_HOME: engine.home,
                MESA_SHADER_CACHE_DISABLE: 'true',
            },
            stdio: 'ignore',
        });
        await waitFor(() => new Promise((resolve) => {
            const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
            socket.on('error', () => resolve(false));
        }), 'WebKitWebDriver');
        const { Builder } = engine.webdriver;
        engine.driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
            browserName: 'MiniBrowser',
            // Going back loads the page again, as for a page that cannot be kept.
            'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--enable-page-cache=false'] },
        }).build();
        // WebKit times scripts with the page's own setTimeout, which the
        // fake clock would run out at once; withTimeout() guards instead.
        await engine.driver.manage().setTimeouts({ script: null });
        return engine;
    }

    newSession() {
        return WebDriverSession.start(this);
    }

    async close() {
        await this.driver.quit().catch(() => {});
        if (this.process.exitCode === null && this.process.signalCode === null) {
            const ended = new Promise((resolve) => this.process.once('exit', resolve));
            this.process.kill();
            await ended;
        }
        if (this.ownsXvfb)
            await stopXvfb();
        // The web process may still be writing its shader cache.
        rmSync(this.home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    }
}

// ZENDRILO_BROWSER_PORTS=N puts every port the run opens at N and up;
// without it they are free ones the system picks.
export function portRange(offset) {
    const base = Number(process.env.ZENDRILO_BROWSER_PORTS) || 0;
    let next = base ? base + offset : 0;
    return { next: () => (base ? next++ : 0) };
}

export function launchEngine(name, options) {
    if (name === 'webkit')
        return WebDriverEngine.launch(options);
    return launchPuppeteer(name, options).then((browser) => new PuppeteerEngine(name, browser));
}
