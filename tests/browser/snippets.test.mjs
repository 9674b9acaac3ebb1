// Each shipped snippet, pasted alone into a page, does what it promises in
// the engine named by ZENDRILO_ENGINE (chromium, firefox or webkit),
// without page or console errors. ZENDRILO_BROWSER_PORTS=N puts the run's
// ports at N and up (each engine 10 of its own); ZENDRILO_XVFB_DISPLAY=:N
// names the X display that WebKit's run starts, else it takes a free one.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, portRange } from './engines.mjs';
import { snippetCode, snippetFiles, startServer } from './harness.mjs';

const engine = process.env.ZENDRILO_ENGINE ?? 'chromium';
assert.ok(engineNames.includes(engine), `ZENDRILO_ENGINE=${engine}`);

// Where the engines really differ; every other check is the same in all three.
const engineDifferences = {
    // WebKit has no Navigation API: the snippet takes the history.length way.
    navigationApi: { chromium: true, firefox: true, webkit: false },
    // Headless Chromium cannot leave full screen by Esc; the browser's own
    // exitFullscreen() stands in for it there.
    escLeavesFullScreen: { chromium: false, firefox: true, webkit: true },
    // Only Chromium takes a Permissions-Policy header (and reports the
    // refused request on the console); elsewhere that case is left out.
    permissionsPolicyHeader: { chromium: true, firefox: false, webkit: false },
    // Headless Chromium gives a pop-up the size of every other window,
    // whatever size window.open asks for.
    sizedPopups: { chromium: false, firefox: true, webkit: true },
};
const has = (feature) => engineDifferences[feature][engine];

let browser;
let reducedMotionBrowser;
let server;
const ports = portRange({ chromium: 0, firefox: 10, webkit: 20 }[engine]);

before(async () => {
    server = await startServer(ports.next());
    ports.next();
    browser = await launchEngine(engine, { ports });
});

after(async () => {
    await reducedMotionBrowser?.close();
    await browser?.close();
    await server?.close();
});

// Opens a fresh session and page for body(page, session), then fails on
// any error that a page in it reported, other than the expected ones.
// reducedMotion runs it in a browser whose system asks for less motion.
async function withPage({ reducedMotion, clipboard, expectedErrors = [] } = {}, body) {
    let target = browser;
    if (reducedMotion)
        target = reducedMotionBrowser ??= await launchEngine(engine, { reducedMotion: true, ports });
    const session = await target.newSession({ clipboardFor: clipboard ? server.origin : undefined });
    server.takeReports();
    try {
        await body(await session.newPage(), session);
        const errors = [...server.takeReports(), ...session.nativeErrors()];
        assert.deepEqual(errors.filter((error) => !expectedErrors.some((expected) => expected.test(error))), []);
    } finally {
        await session.close();
    }
}

const covered = new Set();

function effect(file, cases) {
    covered.add(file);
    describe(file, cases);
}

const status = '[role=status]';
// The text of the focused element; empty when the focus fell to <body>.
const focusedText = (page) => page.evaluate(() =>
    (document.activeElement === document.body ? '' : document.activeElement.textContent.trim()));
const statusText = (page) => page.text(status);
const waitForStatus = (page) => page.waitForFunction(() => document.querySelector('[role=status]:not(:empty)') !== null);

// Makes window.open report a blocked pop-up, as a pop-up blocker does.
const blockPopups = { script: () => { window.open = () => null; } };

// Opens address in a new window from a click, as a script of the page does.
const openByScript = async (page, address) => {
    await page.evaluate((url) => {
        document.body.insertAdjacentHTML('beforeend', '<button type="button" id="open-by-script">open</button>');
        document.getElementById('open-by-script').addEventListener('click', () => { window.open(url); });
    }, address);
    await page.click('#open-by-script');
};

// A page much taller than the window, so that Space would scroll it.
const addTallContent = (page) => page.evaluate(() =>
    document.body.insertAdjacentHTML('beforeend', '<div style="height: 5000px"></div>'));

// Waits until the page at url is loaded more often than before.
async function waitForLoad(url, before) {
    for (let tries = 0; server.loadCount(url) <= before; ++tries) {
        assert.ok(tries < 300, `${url} loads`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// How often the page at url loaded, once the report of the load that
// brought the page there has come (it may come after the page says loaded).
async function loadsSoFar(url) {
    await waitForLoad(url, 0);
    return server.loadCount(url);
}

// Runs action() and waits until the page at url was loaded once more from
// the server.
async function reloadBy(page, url, action) {
    const pathname = new URL(url).pathname;
    const loads = await loadsSoFar(url);
    const requests = server.requestCount(pathname);
    await page.evaluate(() => { window.beforeReload = true; });
    await action();
    await waitForLoad(url, loads);
    assert.equal(await page.evaluate(() => window.beforeReload), undefined);
    assert.equal(server.requestCount(pathname), requests + 1);
}

effect('classic/favo.nls', () => {
    const cases = [
        { platform: 'Linux x86_64', key: 'Ctrl+D', not: '\u2318' },
        { platform: 'Win32', key: 'Ctrl+D', not: '\u2318' },
        { platform: 'MacIntel', key: '\u2318+D', not: 'Ctrl' },
    ];
    for (const { platform, key, not } of cases) {
        test(`a click tells a ${platform} visitor to press ${key}`, () => withPage({}, async (page) => {
            const url = server.url('classic/favo.nls', {
                init: [{
                    script: (value) => Object.defineProperty(Navigator.prototype, 'platform', { get: () => value }),
                    arg: platform,
                }],
            });
            await page.goto(url);
            assert.equal(await statusText(page), '');
            await page.click('button');
            const hint = await statusText(page);
            assert.ok(hint.includes(key), hint);
            assert.ok(!hint.includes(not), hint);
            assert.equal(await page.url(), url, 'the button must not navigate');
        }));
    }
});

effect('classic/index.nls', () => {
    const field = 'input[aria-label="本站网址"]';
    const visible = (page, selector) => page.evaluate((target) => document.querySelector(target).getClientRects().length > 0, selector);

    test('a click shows how to set the home page and this page\'s address; copy puts it on the clipboard', () => withPage({ clipboard: true }, async (page, session) => {
        const url = server.url('classic/index.nls');
        await page.goto(url);
        assert.equal(await statusText(page), '');
        assert.ok(!await visible(page, field));
        await page.click('#home-button');
        const hint = await statusText(page);
        assert.notEqual(hint, '');
        assert.ok(await visible(page, field));
        assert.equal(await page.evaluate((target) => document.querySelector(target).value, field), url);
        assert.equal(await page.url(), url, 'the button must not navigate');

        await page.click('#home-copy');
        await page.waitForFunction((start) => document.querySelector('[role=status]').textContent !== start, hint);
        assert.equal(await session.clipboardText(page), url);
    }));

    // A phone's width (WCAG 1.4.10): a frame 320 CSS px wide is such a viewport.
    test('at 320 CSS px wide, the address it shows makes the page no wider than the screen', () => withPage({}, async (page) => {
        await page.goto(`${server.origin}/plain/phone`);
        await page.evaluate((url) => new Promise((resolve) => {
            const frame = document.createElement('iframe');
            frame.setAttribute('style', 'width: 320px; height: 480px; border: 0');
            frame.addEventListener('load', resolve, { once: true });
            frame.src = url;
            document.body.append(frame);
        }), server.url('classic/index.nls'));
        const { bar, scrollWidth, clientWidth, right } = await page.evaluate((target) => {
            const doc = document.querySelector('iframe').contentDocument;
            doc.getElementById('home-button').click();
            const root = doc.documentElement;
            return {
                bar: doc.getElementById('home-address').getClientRects().length > 0,
                scrollWidth: root.scrollWidth,
                clientWidth: root.clientWidth,
                right: doc.querySelector(target).getBoundingClientRect().right,
            };
        }, field);
        assert.ok(bar, 'the address shows');
        assert.ok(right <= clientWidth, `the field ends at ${right} of ${clientWidth}`);
        assert.ok(scrollWidth <= clientWidth, `${scrollWidth} wide in ${clientWidth}`);
    }));

    test('without the clipboard, copy selects the address and says how to copy it', () => withPage({}, async (page) => {
        const url = server.url('classic/index.nls', { init: [{ script: () => { delete Navigator.prototype.clipboard; } }] });
        await page.goto(url);
        await page.click('#home-button');
        await page.click('#home-copy');
        assert.match(await statusText(page), /Ctrl\+C/);
        assert.deepEqual(await page.evaluate((target) => {
            const input = document.querySelector(target);
            return [input.selectionStart, input.selectionEnd];
        }, field), [0, url.length]);
    }));
});

describe('a keyboard visitor presses Space', () => {
    for (const file of ['classic/favo.nls', 'classic/index.nls']) {
        test(`on ${file}'s control: the hint shows and the page stays put`, () => withPage({}, async (page) => {
            await page.goto(server.url(file));
            await addTallContent(page);
            await page.press('Tab');
            await page.press('Space');
            await waitForStatus(page);
            assert.equal(await page.evaluate(() => scrollY), 0);
        }));
    }
});

effect('classic/linkunderline.nls', () => {
    test('links lose the underline at rest and show it on hover and keyboard focus', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/linkunderline.nls'));
        await page.evaluate(() => document.body.insertAdjacentHTML('beforeend',
            '<p><a id="away" href="/plain/away">away</a> <a id="here" href="#here">here</a></p>'));
        const line = (selector) => page.evaluate((target) => getComputedStyle(document.querySelector(target)).textDecorationLine, selector);

        assert.equal(await line('#away'), 'none');
        assert.equal(await line('#here'), 'none');
        await page.hover('#here');
        assert.equal(await line('#here'), 'underline');
        assert.equal(await line('#away'), 'none');
        await page.mouseMove(0, 0);
        await page.press('Tab');
        assert.equal(await line('#away'), 'underline');
        assert.equal(await line('#here'), 'none');

        // Without the snippet's rules the same links are underlined.
        await page.evaluate(() => document.querySelectorAll('style').forEach((style) => style.remove()));
        assert.equal(await line('#here'), 'underline');
    }));
});

effect('classic/autofresh.nls', () => {
    const file = 'classic/autofresh.nls';
    const pathname = `/snippet/${file}`;
    const left = (page) => page.text('#refresh-left');

    test('reloads the page when the countdown it shows runs out', () => withPage({}, async (page) => {
        const url = server.url(file, { clock: true });
        await page.goto(url);
        const loads = server.requestCount(pathname);
        const seconds = Number(await left(page));
        assert.ok(seconds > 0, `countdown ${seconds}`);

        await page.runFor((seconds - 1) * 1000);
        assert.equal(await left(page), '1');
        assert.equal(server.requestCount(pathname), loads);

        await reloadBy(page, url, () => page.runFor(1000));
        assert.equal(await left(page), String(seconds), 'the countdown starts again');
    }));

    test('reloads on time when the timers ran late, as in a hidden tab', () => withPage({}, async (page) => {
        const url = server.url(file, { clock: true });
        await page.goto(url);
        const seconds = Number(await left(page));
        // Each due timer runs once, however much time went by.
        await reloadBy(page, url, () => page.fastForward(seconds * 1000));
    }));

    test('the stop button cancels the reload and leaves the focus on what it says', () => withPage({}, async (page) => {
        await page.goto(server.url(file, { clock: true }));
        const loads = server.requestCount(pathname);
        const seconds = Number(await left(page));
        await page.click('button');
        await page.runFor(seconds * 2 * 1000);
        assert.equal(server.requestCount(pathname), loads);
        assert.equal(await page.count('#refresh-left'), 0, 'the countdown is gone');
        assert.match(await focusedText(page), /停止/);
    }));
});

effect('classic/fresh.nls', () => {
    test('the button reloads the page', () => withPage({}, async (page) => {
        const url = server.url('classic/fresh.nls');
        await page.goto(url);
        await reloadBy(page, url, () => page.click('button'));
    }));
});

// A page that sends a Content-Security-Policy allows its own scripts and
// styles by a nonce, never inline event attributes.
describe('all snippets under a strict Content-Security-Policy', () => {
    test('no effect uses an inline event attribute', () => withPage({}, async (page) => {
        await page.goto(server.pageUrl('/all', { clock: true }));
        assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('*')]
            .flatMap((element) => element.getAttributeNames().filter((name) => name.startsWith('on'))
                .map((name) => `<${element.localName} ${name}>`))), []);
    }));

    test('they load with nothing refused, and the reload button still reloads', () => withPage({}, async (page) => {
        const url = server.pageUrl('/all', { clock: true, csp: true });
        await page.goto(url);
        await page.evaluate(() => [...document.querySelectorAll('button')]
            .find((button) => button.textContent === '刷新本页').setAttribute('data-test', 'fresh'));
        await reloadBy(page, url, () => page.click('[data-test=fresh]'));
    }));
});

effect('classic/up.nls', () => {
    test('the button goes back to the previous page', () => withPage({}, async (page) => {
        const previous = `${server.origin}/plain/previous`;
        await page.goto(previous);
        await page.goto(server.url('classic/up.nls'));
        const loads = await loadsSoFar(previous);
        await page.click('button');
        await waitForLoad(previous, loads);
        await page.waitForURL(previous);
    }));

    test('without a previous page the button says so and stays; clicks add no listeners', () => withPage({}, async (page, session) => {
        await page.goto(`${server.origin}/plain/opener`);
        // A window opened by script starts with no history of its own.
        const url = server.url('classic/up.nls', {
            init: [{
                script: () => {
                    window.listenersAdded = 0;
                    const add = EventTarget.prototype.addEventListener;
                    EventTarget.prototype.addEventListener = function (...args) {
                        ++window.listenersAdded;
                        return add.apply(this, args);
                    };
                },
            }],
        });
        const popup = await session.popupFrom(() => openByScript(page, url));
        const listeners = await popup.evaluate(() => window.listenersAdded);
        for (let click = 0; click < 3; ++click)
            await popup.click('button');
        await waitForStatus(popup);
        assert.equal(await popup.url(), url);
        assert.equal(await popup.evaluate(() => window.listenersAdded), listeners);
    }));

    // Browsers without the Navigation API take the other path.
    const apis = {
        'with the Navigation API': [],
        'without the Navigation API': [{ script: () => { delete window.navigation; } }],
    };
    for (const [name, init] of Object.entries(apis)) {
        test(`${name}, after an in-page #anchor link goes back to the top and says nothing`, {
            skip: name.startsWith('with ') && !has('navigationApi') && `${engine} has no Navigation API`,
        }, () => withPage({}, async (page) => {
            const url = server.url('classic/up.nls', { init, clock: true });
            await page.goto(url);
            await page.evaluate(() => document.body.insertAdjacentHTML('beforeend',
                '<a id="to-part" href="#part">part</a><p id="part">part</p>'));
            await page.click('#to-part');
            await page.waitForURL(`${url}#part`);
            await page.click('#back-button');
            await page.waitForURL(url);
            await page.runFor(3000);
            assert.equal(await statusText(page), '');
        }));
    }

    for (const [name, init] of Object.entries(apis)) {
    test(`${name}, with a previous page slower than a second, says nothing before going back`, {
        skip: name.startsWith('with ') && !has('navigationApi') && `${engine} has no Navigation API`,
    }, () => withPage({}, async (page) => {
        const slow = `/slow/${engine}-${name.split(' ')[0]}`;
        const previous = `${server.origin}${slow}`;
        // The page cannot be inspected while it waits to go back, so it
        // keeps every hint it shows for the previous page, of the same site.
        const keepHints = {
            script: () => new MutationObserver(() => {
                const hint = document.querySelector('[role=status]')?.textContent;
                if (hint)
                    sessionStorage.setItem('hints', `${sessionStorage.getItem('hints') ?? ''}${hint}|`);
            }).observe(document, { subtree: true, childList: true, characterData: true }),
        };
        await page.goto(previous);
        await page.goto(server.url('classic/up.nls', { init: [...init, keepHints] }));
        const loads = await loadsSoFar(previous);
        await page.click('button');
        await waitForLoad(previous, loads);
        await page.waitForURL(previous);
        assert.equal(server.requestCount(slow), 2);
        assert.equal(await page.evaluate(() => sessionStorage.getItem('hints')), null);
    }));
    }
});

effect('classic/subwindow.nls', () => {
    test('a click, and nothing before it, opens a small window', () => withPage({}, async (page, session) => {
        await page.goto(server.url('classic/subwindow.nls'));
        assert.equal(await session.pageCount(), 1, 'no pop-up on load');
        const popup = await session.popupFrom(() => page.click('button'));
        assert.match(await popup.url(), /^https?:\/\//);
        if (!has('sizedPopups'))
            return;
        const [width, height, screenWidth, screenHeight] = await popup.evaluate(
            () => [innerWidth, innerHeight, screen.availWidth, screen.availHeight]);
        assert.ok(width * height < screenWidth * screenHeight / 2, `${width}x${height} of ${screenWidth}x${screenHeight}`);
    }));
});

// The pop-up snippets open a page of another site without a way back to the
// opener; one of this site they open as before and know when it was blocked.
describe('a pop-up', () => {
    const sameSite = (html) => html.replace("'https://www.example.com/'", "'/plain/notice'");
    for (const file of ['classic/subwindow.nls', 'button/fullwindow.nls']) {
        test(`${file} gives a page of another site no opener and asks to allow pop-ups in case`, () => withPage({}, async (page, session) => {
            await page.goto(server.url(file));
            const popup = await session.popupFrom(() => page.click('button'));
            assert.equal(await popup.evaluate(() => window.opener), null);
            assert.match(await statusText(page), /允许本站弹出窗口/);
        }));

        test(`${file} keeps the opener for a page of this site and asks nothing`, () => withPage({}, async (page, session) => {
            await page.goto(server.url(file, { edit: sameSite }));
            const popup = await session.popupFrom(() => page.click('button'));
            assert.equal(await popup.url(), `${server.origin}/plain/notice`);
            assert.ok(await popup.evaluate(() => window.opener !== null));
            assert.doesNotMatch(await statusText(page), /允许本站弹出窗口/);
        }));

        // With noopener a window's name no longer finds the window it named.
        const windows = { 'another site': (html) => html, 'this site': sameSite };
        for (const [site, edit] of Object.entries(windows)) {
            test(`${file}: a second click for a page of ${site} opens ${site === 'this site' ? 'it in the same window' : 'one more window'}`, () => withPage({}, async (page, session) => {
                await page.goto(server.url(file, { edit }));
                const first = await session.popupFrom(() => page.click('button'));
                await first.evaluate(() => { window.firstLoad = true; });
                await page.click('button');
                await waitForLoad(await first.url(), 1);
                if (site === 'this site') {
                    assert.equal(await first.evaluate(() => window.firstLoad), undefined, 'the same window loads it again');
                    assert.equal(await session.pageCount(), 2);
                } else {
                    assert.ok(await first.evaluate(() => window.firstLoad), 'the first window keeps its page');
                    for (let tries = 0; await session.pageCount() < 3; ++tries) {
                        assert.ok(tries < 300, 'a third window');
                        await new Promise((resolve) => setTimeout(resolve, 50));
                    }
                }
            }));
        }

        // A frame with sandbox="allow-scripts" and no allow-popups may open no
        // window: Chromium and WebKit give null, Firefox throws. Its page
        // is of an origin of its own, so it posts its hints to this page.
        test(`${file} in a sandboxed frame opens nothing and tells the visitor`, () => withPage({ expectedErrors: [/allow-popups/] }, async (page, session) => {
            const postHints = {
                script: () => {
                    addEventListener('load', () => parent.postMessage('loaded', '*'));
                    new MutationObserver(() => {
                        const hint = document.querySelector('[role=status]')?.textContent;
                        if (hint)
                            parent.postMessage(`hint ${hint}`, '*');
                    }).observe(document, { subtree: true, childList: true, characterData: true });
                },
            };
            await page.goto(`${server.origin}/plain/sandbox`);
            await page.evaluate((url) => new Promise((resolve) => {
                window.frameSaid = [];
                addEventListener('message', (event) => {
                    window.frameSaid.push(event.data);
                    if (event.data === 'loaded')
                        resolve();
                });
                document.body.insertAdjacentHTML('beforeend',
                    `<iframe sandbox="allow-scripts" src="${url}" style="width: 600px; height: 200px; border: 0"></iframe>`);
            }), server.url(file, { init: [postHints] }));
            // The button comes first in the frame, at the body's margin.
            const frame = await page.box('iframe');
            await page.mouseClick(Math.round(frame.x + 16), Math.round(frame.y + 16));
            const said = await page.waitForFunction(() => window.frameSaid.find((message) => message.startsWith('hint ')));
            assert.match(said, /允许本站弹出窗口/);
            assert.equal(await session.pageCount(), 1);
        }));

        test(`${file} tells the visitor when a pop-up of this site is blocked`, () => withPage({}, async (page, session) => {
            await page.goto(server.url(file, { edit: sameSite, init: [blockPopups] }));
            await page.click('button');
            await waitForStatus(page);
            assert.doesNotMatch(await statusText(page), /F11/);
            assert.match(await statusText(page), /拦截/);
            assert.equal(await session.pageCount(), 1);
        }));
    }
});

effect('button/fullwindow.nls', () => {
    test('a click opens a window the size of the screen and says how to go full screen', () => withPage({}, async (page, session) => {
        await page.goto(server.url('button/fullwindow.nls'));
        assert.equal(await session.pageCount(), 1, 'no pop-up on load');
        const popup = await session.popupFrom(() => page.click('button'));
        if (has('sizedPopups')) {
            const [width, height, screenWidth, screenHeight] = await popup.evaluate(
                () => [outerWidth, outerHeight, screen.availWidth, screen.availHeight]);
            assert.deepEqual([width, height], [screenWidth, screenHeight]);
        }
        // The keys for full screen on a PC and on a Mac.
        assert.match(await statusText(page), /F11.*Control\+Command\+F/);
    }));
});

effect('classic/autoclose.nls', () => {
    const file = 'classic/autoclose.nls';
    const left = (page) => page.text('#close-left');

    // A page may close a window that a script or a link with a target opened.
    const openers = {
        'a script': openByScript,
        'a link with target=_blank': async (page, url) => {
            await page.evaluate((address) => document.body.insertAdjacentHTML('beforeend',
                `<a id="open" href="${address}" target="_blank">open</a>`), url);
            await page.click('#open');
        },
    };
    const openedBy = async (page, session, opener) => {
        await page.goto(`${server.origin}/plain/opener`);
        return session.popupFrom(() => openers[opener](page, server.url(file, { clock: true })));
    };
    const waitForClose = async (page) => {
        for (let tries = 0; !await page.isClosed(); ++tries) {
            assert.ok(tries < 300, 'the window closes');
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    };

    for (const opener of Object.keys(openers)) {
        test(`closes a window that ${opener} opened when its countdown runs out`, () => withPage({}, async (page, session) => {
            const popup = await openedBy(page, session, opener);
            const seconds = Number(await left(popup));
            assert.ok(seconds > 0, `countdown ${seconds}`);
            await popup.runFor((seconds - 1) * 1000);
            assert.equal(await left(popup), '1');
            assert.ok(!await popup.isClosed());

            await popup.runFor(1000).catch(() => {});
            await waitForClose(popup);
            assert.ok(!await page.isClosed(), 'the opener stays');
        }));
    }

    test('in a tab a link opened, the stop button keeps the tab and the focus on what it says', () => withPage({}, async (page, session) => {
        const popup = await openedBy(page, session, 'a link with target=_blank');
        const seconds = Number(await left(popup));
        await popup.click('#close-stop');
        await popup.runFor(seconds * 2 * 1000);
        assert.ok(!await popup.isClosed());
        assert.equal(await popup.count('#close-left'), 0, 'the countdown is gone');
        assert.match(await focusedText(popup), /取消/);
    }));

    // The refusal replaces the button; a keyboard visitor on it stays on the box.
    const focusBefore = {
        'nothing in particular': async () => {},
        'the stop button': (page) => page.evaluate(() => document.getElementById('close-stop').focus()),
    };
    for (const [name, focus] of Object.entries(focusBefore)) {
        test(`in a window the visitor opened, says it cannot close and stays; focus was on ${name}`, () => withPage({}, async (page) => {
            await page.goto(`${server.origin}/plain/previous`);
            await page.goto(server.url(file, { clock: true }));
            const seconds = Number(await left(page));
            await focus(page);
            const focused = await focusedText(page);
            await page.runFor(seconds * 1000);
            assert.equal(await page.count('#close-left'), 0, 'the countdown is replaced');
            const refusal = (await page.text('#close-box')).trim();
            assert.notEqual(refusal, '');
            assert.ok(!await page.isClosed());
            assert.equal(await focusedText(page), focused === '' ? '' : refusal);
        }));
    }
});

effect('classic/protect.nls', () => {
    const content = '<p><span id="text">Some words to select</span></p><input id="field" value="editable words">'
        + '<p contenteditable="false"><span id="not-editable">Words marked not editable</span></p>';
    const recordMenus = (page) => page.evaluate(() => {
        window.menus = [];
        window.addEventListener('contextmenu', (event) => window.menus.push([event.target.id, event.defaultPrevented]));
    });
    const selected = (page) => page.evaluate(() => getSelection().toString().trim());

    test('blocks the context menu on the page and on what is marked not editable, not in a text field', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/protect.nls'));
        await page.evaluate((html) => document.body.insertAdjacentHTML('beforeend', html), content);
        await recordMenus(page);
        await page.click('#text', { button: 'right' });
        await page.click('#not-editable', { button: 'right' });
        await page.click('#field', { button: 'right' });
        await page.press('Escape');
        assert.deepEqual(await page.evaluate(() => window.menus), [['text', true], ['not-editable', true], ['field', false]]);
    }));

    const gestures = {
        'double click': (page) => page.dblclick('#text'),
        'triple click': (page) => page.click('#text', { count: 3 }),
        'mouse drag': async (page) => {
            const box = await page.box('#text');
            await page.mouseMove(box.x + 1, box.y + box.height / 2);
            await page.mouseDown();
            await page.mouseMove(box.x + box.width - 1, box.y + box.height / 2, 5);
            await page.mouseUp();
        },
        'Ctrl+A': async (page) => {
            await page.mouseClick(1, 1);
            await page.press('Control+A');
        },
    };
    for (const [name, gesture] of Object.entries(gestures)) {
        test(`a ${name} selects no text`, () => withPage({}, async (page) => {
            await page.goto(server.url('classic/protect.nls'));
            await page.evaluate((html) => document.body.insertAdjacentHTML('beforeend', html), content);
            await gesture(page);
            // Firefox's Ctrl+A may leave a lone space selected: no text to copy.
            assert.equal(await selected(page), '');

            // Without the snippet's rules the same gesture selects.
            await page.evaluate(() => {
                document.querySelectorAll('style').forEach((style) => style.remove());
                getSelection().removeAllRanges();
            });
            await gesture(page);
            assert.notEqual(await page.evaluate(() => getSelection().toString()), '');
        }));
    }

    test('a double click selects no text marked not editable', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/protect.nls'));
        await page.evaluate((html) => document.body.insertAdjacentHTML('beforeend', html), content);
        await page.dblclick('#not-editable');
        assert.equal(await selected(page), '');
    }));

    test('text in a text field can still be selected', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/protect.nls'));
        await page.evaluate((html) => document.body.insertAdjacentHTML('beforeend', html), content);
        await page.dblclick('#field');
        assert.ok(await page.evaluate(() => document.getElementById('field').selectionEnd > document.getElementById('field').selectionStart));
    }));

    test('an editable area keeps its selection and its context menu', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/protect.nls'));
        await page.evaluate(() => document.body.insertAdjacentHTML('beforeend',
            '<div id="editor" contenteditable>editable <b id="inner">words</b></div>'));
        await recordMenus(page);
        await page.dblclick('#inner');
        assert.equal(await selected(page), 'words');
        await page.click('#inner', { button: 'right' });
        await page.press('Escape');
        assert.deepEqual(await page.evaluate(() => window.menus), [['inner', false]]);
    }));
});

effect('classic/welcome.nls', () => {
    const file = 'classic/welcome.nls';
    // The welcome text as a user may write it, with markup inside.
    const withMarkup = (html) => html.replace('欢迎光临本站', '<a href="#top">欢迎</a>光临本站');
    // What assistive technology reads: the text outside aria-hidden and
    // outside what is not rendered, links marked.
    const heard = (page) => page.evaluate(() => {
        const walk = (node) => {
            if (node.nodeType === Node.TEXT_NODE)
                return node.data;
            if (node.nodeType !== Node.ELEMENT_NODE || node.getAttribute('aria-hidden') === 'true')
                return '';
            const style = getComputedStyle(node);
            if (style.display === 'none' || style.visibility === 'hidden')
                return '';
            const inner = [...node.childNodes].map(walk).join('');
            return node.localName === 'a' ? `[link ${inner}]` : inner;
        };
        return walk(document.getElementById('typing-welcome'));
    });
    // What the eye sees is the typing copy while there is one.
    const seen = (page) => page.evaluate(() => {
        const box = document.getElementById('typing-welcome');
        return (box.querySelector('[aria-hidden=true]') ?? box).textContent;
    });

    test('types the text out; assistive technology hears it whole from the start; markup survives', async () => {
        // With less motion the text shows whole at once: what everyone gets then.
        let whole;
        let wholeHeard;
        await withPage({ reducedMotion: true }, async (page) => {
            await page.goto(server.url(file, { edit: withMarkup, clock: true }));
            whole = await page.text('#typing-welcome');
            wholeHeard = await heard(page);
        });
        assert.match(whole, /^欢迎光临本站/);
        assert.match(wholeHeard, /^\[link 欢迎\]光临本站/);

        await withPage({}, async (page) => {
            await page.goto(server.url(file, { edit: withMarkup, clock: true }));
            const states = [await seen(page)];
            // Stops once the text has not changed for five seconds.
            for (let still = 0, step = 0; still < 50 && step < 1000; ++step) {
                assert.equal(await heard(page), wholeHeard);
                await page.runFor(100);
                const now = await seen(page);
                if (now === states.at(-1)) {
                    ++still;
                } else {
                    still = 0;
                    states.push(now);
                }
            }
            assert.ok(states.length >= 3, `${states.length} states`);
            for (let i = 1; i < states.length; ++i)
                assert.ok(states[i].startsWith(states[i - 1]) && states[i].length > states[i - 1].length, states.join(' | '));
            assert.ok((await page.box('#typing-welcome')).height > 0);
            assert.equal(await page.text('#typing-welcome'), whole, 'the text alone is left');
            assert.equal(await page.text('#typing-welcome a'), '欢迎');
        });
    });

    test('Tab during the typing shows the whole text at once and keeps the focus on its link', () => withPage({}, async (page) => {
        const url = server.url(file, { edit: withMarkup, clock: true });
        await page.goto(url);
        await page.runFor(500);
        const whole = withMarkup(snippetCode(file)).match(/<p id="typing-welcome">(.*?)<\/p>/)[1].replace(/<[^>]*>/g, '');
        assert.notEqual(await seen(page), whole, 'still typing');
        await page.press('Tab');
        assert.equal(await focusedText(page), '欢迎');
        assert.equal(await seen(page), whole, 'the typing is over');
        const link = await page.box('#typing-welcome a:focus');
        assert.ok(link.width > 10 && link.height > 10, `the focused link is shown: ${link.width}x${link.height}`);
        await page.runFor(10000);
        assert.equal(await focusedText(page), '欢迎', 'the focus stays');
        await page.press('Enter');
        await page.waitForURL(`${url}#top`);
    }));

    // The page's policy refuses every style, and the author gave the nonce to
    // <script> alone. Only the <style> element may be refused, never a
    // style the script sets (style-src-attr).
    const refusedStyleElement = [/style-src-elem/, /failed to load \[object HTMLStyleElement\]/, /console: Applying inline style violates/];
    test('under a policy that refuses its <style>, the text is still seen only once, as it types', () => withPage({ expectedErrors: refusedStyleElement }, async (page) => {
        await page.goto(server.url(file, { clock: true, csp: 'scripts' }));
        assert.notEqual(await page.evaluate(() => getComputedStyle(document.getElementById('typing-welcome')).color), 'rgb(192, 57, 43)',
            'the snippet\'s style is refused');
        const whole = await heard(page);
        await page.runFor(1000);
        assert.notEqual(await seen(page), whole, 'still typing');
        const original = await page.evaluate(() => {
            const span = [...document.querySelectorAll('#typing-welcome > span')].find((node) => node.getAttribute('aria-hidden') !== 'true');
            const { width, height } = span.getBoundingClientRect();
            return { width, height };
        });
        assert.ok(original.width <= 1 && original.height <= 1, `the whole text shows beside the typing: ${original.width}x${original.height}`);
        assert.equal(await heard(page), whole);
        await page.runFor(10000);
        assert.equal(await page.text('#typing-welcome'), whole);
        assert.equal(await page.count('#typing-welcome [aria-hidden=true]'), 0);
        assert.ok((await page.box('#typing-welcome')).width > 10);
    }));

    test('the cursor stops blinking within five seconds', () => withPage({}, async (page) => {
        await page.goto(server.url(file));
        const states = await page.evaluate(() => document.getAnimations().map((animation) => {
            animation.currentTime = 5000;
            return animation.playState;
        }));
        assert.ok(states.length > 0, 'the cursor blinks');
        assert.deepEqual(new Set(states), new Set(['finished']));
    }));
});

effect('button/fullscr.nls', () => {
    const isFullScreen = (page) => page.evaluate(() => document.fullscreenElement === document.documentElement);
    const label = (page) => page.text('button');
    const leaving = {
        'the button again': (page) => page.click('button'),
        Esc: (page) => (has('escLeavesFullScreen') ? page.press('Escape') : page.evaluate(() => document.exitFullscreen())),
    };
    for (const [name, leave] of Object.entries(leaving)) {
        test(`a click enters full screen; leaving by ${name} restores the button`, () => withPage({}, async (page) => {
            await page.goto(server.url('button/fullscr.nls'));
            const start = await label(page);
            await page.click('button');
            await page.waitForFunction(() => document.fullscreenElement !== null);
            assert.ok(await isFullScreen(page));
            await page.waitForFunction((text) => document.querySelector('button').textContent !== text, start);

            await leave(page);
            await page.waitForFunction(() => document.fullscreenElement === null);
            await page.waitForFunction((text) => document.querySelector('button').textContent === text, start);
            assert.equal(await statusText(page), '');
        }));
    }

    const refusals = {
        'the page forbids full screen': {
            options: { headers: { 'permissions-policy': 'fullscreen=()' } },
            skip: !has('permissionsPolicyHeader') && `${engine} takes no Permissions-Policy header`,
            expectedErrors: [/Permissions policy violation: fullscreen/],
        },
        'the browser cannot put pages in full screen (as on iPhone)': {
            options: { init: [{ script: () => { delete Element.prototype.requestFullscreen; } }] },
        },
        'the browser rejects the request': {
            options: {
                init: [{
                    script: () => {
                        Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('refused'));
                    },
                }],
            },
        },
    };
    for (const [name, { options, skip = false, expectedErrors }] of Object.entries(refusals)) {
        test(`says so when ${name}`, { skip }, () => withPage({ expectedErrors }, async (page) => {
            await page.goto(server.url('button/fullscr.nls', options));
            await page.click('button');
            await waitForStatus(page);
            assert.equal(await page.evaluate(() => document.fullscreenElement), null);
        }));
    }
});

effect('button/texiao.nls', () => {
    const looks = (page) => page.evaluate(() => [...document.querySelectorAll('button')].map((button) => {
        const style = getComputedStyle(button);
        return [style.backgroundColor, style.color, style.transform, style.boxShadow].join(' / ');
    }));
    const settled = (page) => page.waitForFunction(() => document.getAnimations().length === 0);
    const pointers = {
        hover: (page, index) => page.hover(`button:nth-of-type(${index + 1})`),
        // Tab walks from one button to the next.
        'keyboard focus': (page) => page.press('Tab'),
    };
    for (const [name, point] of Object.entries(pointers)) {
        test(`each button in turn changes on ${name}; all return to rest after`, () => withPage({}, async (page) => {
            await page.goto(server.url('button/texiao.nls'));
            const rest = await looks(page);
            assert.ok(rest.length > 0);
            for (let index = 0; index < rest.length; ++index) {
                await point(page, index);
                await settled(page);
                const now = await looks(page);
                assert.notEqual(now[index], rest[index], `button ${index} changes`);
                assert.deepEqual(now.filter((_, other) => other !== index), rest.filter((_, other) => other !== index));
            }
            await page.mouseMove(0, 0);
            await page.evaluate(() => document.activeElement.blur());
            await settled(page);
            assert.deepEqual(await looks(page), rest);
        }));
    }
});

describe('button/texiao.nls, more', () => {
    // Contrast of text on its background, both opaque CSS colours (a
    // transparent background shows the white page), and the underline.
    const looks = (page, selector) => page.evaluate((target) => {
        const style = getComputedStyle(document.querySelector(target));
        const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
        const luminance = (colour) => {
            const [r, g, b, alpha = 1] = channels(colour);
            if (alpha === 0)
                return 1;
            const linear = (value) => {
                const c = value / 255;
                return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            };
            return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
        };
        const [light, dark] = [luminance(style.color), luminance(style.backgroundColor)].sort((a, b) => b - a);
        return { contrast: (light + 0.05) / (dark + 0.05), color: style.color, line: style.textDecorationLine };
    }, selector);
    const settled = (page) => page.waitForFunction(() => document.getAnimations().length === 0);

    // A site's reset loaded after the snippet's style, as on Tailwind 3 sites.
    const preflight = readFileSync(new URL('./fixtures/tailwind3-preflight.css', import.meta.url), 'utf8');
    const sites = {
        'on a page of its own': (html) => html,
        'with Tailwind 3\'s preflight loaded after it': (html) => `${html}<style>${preflight}</style>`,
    };
    for (const [site, edit] of Object.entries(sites)) {
    test(`${site}, every button's text has a contrast of at least 4.5:1, at rest and when it changes`, () => withPage({}, async (page) => {
        await page.goto(server.url('button/texiao.nls', { edit }));
        const count = await page.count('button');
        assert.ok(count > 0);
        for (let index = 1; index <= count; ++index) {
            const button = `button:nth-of-type(${index})`;
            await page.mouseMove(0, 0);
            await settled(page);
            const rest = (await looks(page, button)).contrast;
            await page.hover(button);
            await settled(page);
            const changed = (await looks(page, button)).contrast;
            assert.ok(rest >= 4.5 && changed >= 4.5, `button ${index}: ${rest.toFixed(2)} at rest, ${changed.toFixed(2)} changed`);
        }
    }));
    }

    test('with less motion, buttons and a link styled as one change at once', () => withPage({ reducedMotion: true }, async (page) => {
        await page.goto(server.url('button/texiao.nls', {
            edit: (html) => `${html}<p><a class="fx-button fx-lift" href="#news">news</a></p>`,
        }));
        assert.ok(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches));
        assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.fx-button')]
            .map((element) => `${element.localName}.${element.className}: ${getComputedStyle(element).transitionDuration}`)
            .filter((duration) => !/: 0s(, 0s)*$/.test(duration))), []);
        await page.evaluate(() => {
            window.transitions = 0;
            document.addEventListener('transitionrun', () => ++window.transitions);
        });
        await page.hover('a');
        await page.waitForFunction(() => new DOMMatrixReadOnly(getComputedStyle(document.querySelector('a')).transform).f === -4);
        assert.equal(await page.evaluate(() => window.transitions), 0);
    }));

    test('a link with the lift effect lifts and has no underline', () => withPage({}, async (page) => {
        await page.goto(server.url('button/texiao.nls'));
        await page.evaluate(() => document.body.insertAdjacentHTML('beforeend',
            '<p><a class="fx-button fx-lift" href="#news">news</a></p>'));
        const rest = await page.box('a');
        assert.equal((await looks(page, 'a')).line, 'none');
        await page.hover('a');
        await settled(page);
        const lifted = await page.box('a');
        assert.ok(lifted.y <= rest.y - 3, `from ${rest.y} to ${lifted.y}`);
    }));

    // A page that colours its links, with the no-underline effect beside:
    // the button's own look wins in every state a link has.
    const withPageLinks = (html) => '<p id="links"><a class="fx-button fx-fill" href="#fill">fill</a>'
        + '<a class="fx-button fx-lift" href="#lift">lift</a><a class="fx-button fx-glow" href="#glow">glow</a></p>'
        + `${html}${snippetCode('classic/linkunderline.nls')}<style>a:link, a:visited { color: #0645ad; }</style>`;
    const states = {
        'at rest': async () => {},
        'on hover': (page, link) => page.hover(link),
        // Tab walks from one link to the next.
        'on keyboard focus': async (page, link) => {
            await page.press('Tab');
            assert.ok(await page.evaluate((target) => document.querySelector(target).matches(':focus-visible'), link));
        },
    };
    for (const [state, reach] of Object.entries(states)) {
        test(`on a page that colours its links, links styled as buttons keep white or button-blue text without underline ${state}`, () => withPage({}, async (page) => {
            await page.goto(server.url('button/texiao.nls', { edit: withPageLinks }));
            for (const [index, name] of ['fill', 'lift', 'glow'].entries()) {
                const link = `#links a:nth-child(${index + 1})`;
                await page.mouseMove(0, 0);
                await reach(page, link);
                await settled(page);
                const { contrast, color, line } = await looks(page, link);
                assert.equal(line, 'none', `${name} ${state}`);
                const changesColour = name === 'fill' && state !== 'at rest';
                assert.equal(color, changesColour ? 'rgb(21, 101, 192)' : 'rgb(255, 255, 255)', `${name} ${state}`);
                assert.ok(contrast >= 4.5, `${name} ${state}: ${contrast.toFixed(2)}`);
            }
        }));
    }
});

effect('button/shake.nls', () => {
    // Records on every frame the transform of the shaking area and of <body>,
    // and where a header fixed to the top of the window is.
    const recordTransforms = (page) => page.evaluate(() => {
        window.transforms = [];
        window.headerTops = [];
        const area = document.getElementById('shake-area');
        const record = () => {
            window.transforms.push(getComputedStyle(area).transform);
            window.transforms.push(getComputedStyle(document.body).transform);
            const header = document.getElementById('fixed-header');
            if (header)
                window.headerTops.push(header.getBoundingClientRect().top);
            requestAnimationFrame(record);
        };
        record();
    });
    const shaken = (page) => page.waitForFunction(() => document.getAnimations().length === 0
        && window.transforms.some((transform) => transform !== 'none'));

    test('a click shakes the page content and puts it back at rest', () => withPage({}, async (page) => {
        await page.goto(server.url('button/shake.nls'));
        await recordTransforms(page);
        const before = await page.box('button');
        await page.click('button');
        await shaken(page);
        const offsets = await page.evaluate(() => window.transforms
            .filter((transform) => transform !== 'none')
            .map((transform) => new DOMMatrixReadOnly(transform))
            .map((matrix) => Math.hypot(matrix.e, matrix.f)));
        assert.ok(Math.max(...offsets) >= 1, `offsets ${offsets}`);
        assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('shake-area')).transform), 'none');
        assert.deepEqual(await page.box('button'), before);
    }));

    test('a header fixed to the window stays in place while the scrolled page shakes', () => withPage({}, async (page) => {
        await page.goto(server.url('button/shake.nls'));
        // As the explanation says: fixed elements outside the shaking area.
        await page.evaluate(() => {
            document.body.insertAdjacentHTML('afterbegin',
                '<header id="fixed-header" style="position: fixed; top: 0; left: 0; right: 0; background: #eee">header</header>');
            document.getElementById('shake-area').insertAdjacentHTML('afterbegin', '<div style="height: 5000px"></div>');
            document.getElementById('shake-button').scrollIntoView({ block: 'center' });
        });
        assert.ok(await page.evaluate(() => scrollY) > 1000);
        await recordTransforms(page);
        await page.click('button');
        await shaken(page);
        assert.deepEqual(new Set(await page.evaluate(() => window.headerTops)), new Set([0]));
    }));

    test('with less motion a click leaves the page still', () => withPage({ reducedMotion: true }, async (page) => {
        await page.goto(server.url('button/shake.nls'));
        assert.ok(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches));
        await recordTransforms(page);
        await page.click('button');
        assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
        // Sixty more frames after the click, none of them moved.
        await page.waitForFunction((start) => window.transforms.length > start + 60,
            await page.evaluate(() => window.transforms.length));
        assert.deepEqual(new Set(await page.evaluate(() => window.transforms)), new Set(['none']));
    }));
});

// In a page served as application/xhtml+xml every snippet must be well-formed
// XML and build what it builds in HTML.
describe('every snippet in an XHTML page', () => {
    const built = (page) => page.evaluate(() => ({
        broken: document.getElementsByTagNameNS('*', 'parsererror').length,
        elements: [...(document.body?.querySelectorAll('*') ?? [])].map((element) => `${element.localName}${element.id ? `#${element.id}` : ''}`),
    }));
    for (const file of snippetFiles()) {
        test(`${file} parses and builds the elements it builds in HTML`, () => withPage({}, async (page) => {
            await page.goto(server.url(file, { clock: true }));
            const html = await built(page);
            await page.goto(server.url(file, { clock: true, xhtml: true }));
            assert.equal(await page.evaluate(() => document.contentType), 'application/xhtml+xml');
            const xhtml = await built(page);
            assert.equal(xhtml.broken, 0, 'not well-formed');
            assert.ok(html.elements.length > 0);
            assert.deepEqual(xhtml.elements, html.elements);
        }));
    }
});

describe('all snippets on one page', () => {
    test('load without errors, with no id twice and no global name of their own', () => withPage({}, async (page) => {
        const globals = () => page.evaluate(() => Object.keys(window));
        await page.goto(server.pageUrl('/plain/blank', { clock: true }));
        const before = new Set(await globals());
        await page.goto(server.pageUrl('/all', { clock: true }));
        assert.deepEqual((await globals()).filter((name) => !before.has(name)), []);
        const ids = await page.evaluate(() => [...document.querySelectorAll('[id]')].map((element) => element.id));
        assert.ok(ids.length >= snippetFiles().length, ids.join(' '));
        assert.deepEqual(ids.filter((id, index) => ids.indexOf(id) !== index), []);
    }));

    test('the home page address can be selected although the page blocks selection', () => withPage({}, async (page) => {
        const url = server.pageUrl('/all', { clock: true });
        await page.goto(url);
        await page.click('#home-button');
        await page.click('#home-url', { count: 3 });
        assert.deepEqual(await page.evaluate(() => {
            const input = document.getElementById('home-url');
            return input.value.slice(input.selectionStart, input.selectionEnd);
        }), url);
    }));
});

test('every shipped snippet has its behaviour checked here', () => {
    assert.deepEqual(snippetFiles(), [...covered].sort());
});
