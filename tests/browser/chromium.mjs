// Starts Debian's Chromium headless for the catalog checks and the manual's screenshots. The
// network flags matter: without them Chromium reaches for Google's services at start-up and
// stalls on a machine without internet access.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export async function startChromium() {
    const executablePath = process.env.ORVINET_CHROMIUM || '/usr/bin/chromium';
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orvinet-chromium-'));
    let browser;
    try {
        browser = await puppeteer.launch({
            executablePath,
            headless: true,
            pipe: true,
            userDataDir: profile,
            args: [
                '--headless',
                '--no-sandbox',
                '--disable-gpu',
                '--no-first-run',
                '--disable-background-networking',
                '--disable-component-update',
                '--disable-sync',
                `--user-data-dir=${profile}`,
            ],
        });
    } catch (error) {
        fs.rmSync(profile, { recursive: true, force: true });
        throw error;
    }
    return {
        browser,
        async close() {
            await browser.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}
